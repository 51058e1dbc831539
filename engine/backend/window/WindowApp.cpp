/*
 * Owns the SDL window, its GL context and the frame loop that ties a World to them. Each frame
 * hooks the window's movie, capture and sound into the world, turns SDL events into game input,
 * advances the world, redraws scene and UI, swaps and records the frame time. The state lives in
 * WindowApp::Impl, which the public methods forward to; open() has to succeed before step() or
 * run(). Time moves only through World::frame, so render() can repeat the current picture for
 * screenshots and paused windows.
 */
#include "engine/backend/window/WindowApp.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <thread>
#include <utility>

// Has to be defined before the GL header is included, which declares prototypes for the newer
// entry points only when it sees this.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include "engine/Bindings.h"
#include "engine/Log.h"
#include "engine/Navigation.h"
#include "engine/World.h"
#include "engine/backend/window/Draw.h"
#include "engine/backend/window/GlRenderer.h"
#include "engine/backend/window/MovieDecoder.h"
#include "engine/backend/window/Overlays.h"
#include "engine/backend/window/WindowInput.h"
#include "engine/backend/window/WindowSound.h"
#include "engine/services/Ads.h"
#include "engine/services/Device.h"
#include "engine/services/MoviePlayer.h"
#include "engine/services/Screen.h"
#include "engine/ui/Input.h"

#include "engine/backend/desktop/Desktop.h"

#include <stb/stb_image_write.h>

namespace engine {

namespace {
// The game's own screenshots: the current frame drawn again and read back.
class FrameCapture final : public ScreenCapture {
public:
    explicit FrameCapture(WindowApp::Impl& impl) : impl_(impl) {}
    bool capture(Texture& out, std::string& err) override;

private:
    // Impl owns the FrameCapture through its capture member, so the reference cannot outlive its
    // target.
    WindowApp::Impl& impl_;
};
} // namespace

// Everything behind WindowApp: SDL and GL handles, input state, overlay flags and the options. A
// null handle or a zero texture means not created yet, which lets the destructor clean up after an
// open() that stopped halfway.
struct WindowApp::Impl {
    std::unique_ptr<FrameCapture> capture;
    // Starts at the largest unsigned value, so a service with any other version counts as changed
    // on the first applyScreenSize().
    unsigned seenScreenVersion = ~0u; ///< the Screen service's size version last applied
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    gl::GlRenderer renderer;
    WindowSound sound;
    MovieDecoder movie;
    unsigned movieTexture = 0;
    // Serial of the decoded picture now in movieTexture; a different serial from the decoder
    // triggers an upload.
    uint64_t movieSerial = 0;
    // The world whose services were hooked last. Not owned, and possibly gone, so it is compared
    // with World::current() before being dereferenced.
    World* movieWorld = nullptr;
    // Set once the ImGui context and both its backends are up; it guards their shutdown and each
    // WantCapture check.
    bool imgui = false;
    bool inspector = false;
    bool minimized = false;
    bool fullscreen = false;
    bool quit = false;
    // The raw focus state; whether it pauses anything is decided in pausedByFocus() together with
    // the controls option.
    bool focusLost = false;
    std::map<SDL_JoystickID, SDL_GameController*> pads; ///< every plugged-in game controller
    SDL_JoystickID drivingPad = -1;                     ///< the first one used drives; -1 none yet
    // Keyed by SDL's control name; a stick axis has two entries, such as "leftx-" and "leftx+".
    std::map<std::string, bool> padHeld;                ///< the driving pad's controls held down
    bool frameOverlay = false;
    bool keyHelp = false;
    std::string rebinding;      ///< the action whose new key is awaited on the bindings screen
    std::string bindingMessage; ///< the last change's outcome, shown on the screen
    FrameTimes frameTimes;
    // The zero epoch value means there is no earlier frame to measure from, at the start and after
    // a pause.
    std::chrono::steady_clock::time_point lastFrameEnd{};
    std::size_t uiDrawCalls = 0; ///< Dear ImGui's draw commands of the frame before
    // A copy of the caller's options. Its controls change while running, when keys are bound or
    // reset.
    WindowOptions opts;

    bool pausedByFocus() const { return focusLost && opts.controls.pauseOnFocusLoss; }

    // One frame ended: its time from the end of the one before.
    void markFrame() {
        auto now = std::chrono::steady_clock::now();
        if (lastFrameEnd.time_since_epoch().count() != 0) {
            // Fixed at the first measured frame and shared by the whole process, so sample times
            // count from there and the first one is 0.
            static const auto origin = now;
            frameTimes.add(std::chrono::duration<double>(now - origin).count(),
                           std::chrono::duration<double>(now - lastFrameEnd).count());
        }
        lastFrameEnd = now;
    }

    ~Impl() {
        // Unhook from a world that outlives the window (World::current() is always a live world).
        if (movieWorld && movieWorld == World::current()) {
            // Cleared only if the hook is still this window's, so a backend someone else installed
            // since then stays.
            if (auto* p = movieWorld->service<MoviePlayer>(); p && p->backend == &movie) p->backend = nullptr;
            if (auto* sc = movieWorld->service<Screen>(); sc && sc->capturer == capture.get()) sc->capturer = nullptr;
            if (auto* ads = movieWorld->service<Ads>()) ads->rewardedVideoPresenter = nullptr;
        }
        // GL objects and ImGui's GL backend have to go while the context still exists, so this
        // comes before SDL_GL_DeleteContext. The context in turn goes before its window, and
        // SDL_Quit comes last.
        if (movieTexture) glDeleteTextures(1, &movieTexture);
        if (imgui) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
        for (auto& [id, pad] : pads) SDL_GameControllerClose(pad);
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    // A control of a pad: only the driving pad's count; the first pad used becomes the driving one.
    void padControl(World& world, SDL_JoystickID pad, const std::string& control, bool down) {
        // Only a press claims the driving role. A stick resting near its centre reports down as
        // false and so cannot take over.
        if (drivingPad == -1 && down) drivingPad = pad;
        if (pad != drivingPad) return;
        // A control not seen before is inserted as false, so a release without a press equals the
        // held state and is dropped on the next line. The same test reduces a stream of axis
        // events to one press and one release.
        bool& held = padHeld[control];
        if (held == down) return;
        held = down;
        // The qualifier is needed: inside this struct the plain name finds the member function and
        // hides the free one.
        engine::padControl(world, control, down);
    }

    // Turns an analogue axis into on/off controls. Triggers run from 0 upwards and give one
    // control under their own name; sticks give one for each direction.
    void padAxis(World& world, SDL_JoystickID pad, const char* axis, int value) {
        const std::string a = axis ? axis : "";
        const bool trigger = a == "lefttrigger" || a == "righttrigger";
        // Just under half of SDL's axis maximum of 32767, so small deflections count as released.
        constexpr int kThreshold = 16000;
        if (trigger) {
            padControl(world, pad, a, value > kThreshold);
            return;
        }
        // Both directions are reported for each event, so a stick that jumps across lets go of the
        // old side. After -20000, a value of 20000 sends "leftx-" up and then "leftx+" down; a
        // value of 0 releases whichever was held.
        padControl(world, pad, a + "-", value < -kThreshold);
        padControl(world, pad, a + "+", value > kThreshold);
    }

    // Drains SDL's queue into the world, then follows the Screen service. The last two calls run
    // even when no event came, because the game itself may have changed the screen settings.
    void pumpEvents(World& world) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // ImGui sees each event first, including those the game then takes. The WantCapture
            // flags tested below are refreshed by ImGui::NewFrame, so they describe the last drawn
            // frame.
            if (imgui) ImGui_ImplSDL2_ProcessEvent(&e);
            switch (e.type) {
            case SDL_QUIT: quit = true; break;
            case SDL_CONTROLLERDEVICEADDED:
                // For this event SDL's which is a device index, while the removal, button and axis
                // events carry an instance id. The map is therefore keyed by the id asked from the
                // opened pad.
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                    pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (auto it = pads.find(e.cdevice.which); it != pads.end()) {
                    SDL_GameControllerClose(it->second);
                    pads.erase(it);
                }
                if (e.cdevice.which == drivingPad) {
                    // Let go of what it held; the next pad used drives.
                    for (auto& [control, held] : padHeld)
                        if (held) engine::padControl(world, control, false);
                    // Forgetting the held controls lets the next driving pad start with nothing
                    // pressed.
                    padHeld.clear();
                    drivingPad = -1;
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (const char* name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(e.cbutton.button)))
                    padControl(world, e.cbutton.which, name, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION:
                padAxis(world, e.caxis.which, SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(e.caxis.axis)),
                        e.caxis.value);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) minimized = true;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focusLost = true;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focusLost = false;
                if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_EXPOSED)
                    minimized = false;
                break;
            case SDL_KEYDOWN:
                // A held key counts as one press. Repeated characters for text fields arrive
                // separately as SDL_TEXTINPUT.
                if (e.key.repeat) break;
                // While a new key is awaited, each key goes to takeNewKey() instead of the game or
                // the shortcuts below. F2 is exempt so it can still close the screen and cancel
                // the wait.
                if (!rebinding.empty() && e.key.keysym.sym != SDLK_F2) {
                    takeNewKey(e.key.keysym.sym);
                    break;
                }
                if (e.key.keysym.sym == SDLK_F11) {
                    if (auto* sc = world.service<Screen>()) {
                        sc->setFullScreen(!fullscreen);
                        // The fullscreen member still holds the old state here, since
                        // applyFullScreen() updates it afterwards; hence "off" when it is true.
                        if (auto* in = world.service<Input>())
                            in->record(std::string("screen fullscreen ") + (fullscreen ? "off" : "on"));
                    }
                    applyFullScreen(world);
                    break;
                }
                if (e.key.keysym.sym == SDLK_F1) {
                    inspector = !inspector;
                    break;
                }
                if (e.key.keysym.sym == SDLK_F2) {
                    keyHelp = !keyHelp;
                    // Leaving or reopening the screen drops a pending rebinding, so a later key
                    // press is not swallowed by it.
                    rebinding.clear();
                    break;
                }
                if (e.key.keysym.sym == SDLK_F3) {
                    frameOverlay = !frameOverlay;
                    break;
                }
                if (imgui && ImGui::GetIO().WantCaptureKeyboard) break;
                // Arrows, Tab and Enter move the selection between buttons and press it where the
                // scene binds them to nothing else.
                if (windowKeyNavigates(world, e.key.keysym.sym)) {
                    const SDL_Keycode k = e.key.keysym.sym;
                    if (k == SDLK_RETURN)
                        pressSelected(world);
                    else if (k == SDLK_TAB)
                        navigate(world, (e.key.keysym.mod & KMOD_SHIFT) ? NavMove::Previous : NavMove::Next);
                    else
                        navigate(world, k == SDLK_UP     ? NavMove::Up
                                        : k == SDLK_DOWN ? NavMove::Down
                                        : k == SDLK_LEFT ? NavMove::Left
                                                         : NavMove::Right);
                }
                // Reached after a navigation key too, so the world hears of the press as well as
                // of the moved selection.
                windowKey(world, e.key.keysym.sym, true, &opts.controls);
                break;
            case SDL_KEYUP:
                if (!(imgui && ImGui::GetIO().WantCaptureKeyboard))
                    windowKey(world, e.key.keysym.sym, false, &opts.controls);
                break;
            case SDL_TEXTINPUT:
                if (!(imgui && ImGui::GetIO().WantCaptureKeyboard)) windowText(world, e.text.text);
                break;
            case SDL_MOUSEMOTION:
                windowPointerMove(world, float(e.motion.x), float(e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && !(imgui && ImGui::GetIO().WantCaptureMouse))
                    windowPointerButton(world, float(e.button.x), float(e.button.y), true);
                break;
            case SDL_MOUSEBUTTONUP:
                // Unlike the press, the release is passed on even over an ImGui window, so a drag
                // begun in the game and ended over the inspector does not stay held.
                if (e.button.button == SDL_BUTTON_LEFT)
                    windowPointerButton(world, float(e.button.x), float(e.button.y), false);
                break;
            default: break;
            }
        }
        // Full screen goes first because applyScreenSize() leaves the window's size alone while
        // the fullscreen member is set.
        applyFullScreen(world);
        applyScreenSize(world);
    }

    // The key pressed on the bindings screen joins the awaited action's keys, and the controls
    // file is written at once.
    void takeNewKey(SDL_Keycode k) {
        // Emptied before any check, so each way out, refusals included, ends the wait and the
        // following key is an ordinary one again.
        const std::string action = std::exchange(rebinding, {});
        const std::string name = windowKeyName(k);
        if (k == SDLK_ESCAPE) {
            bindingMessage.clear();
            return;
        }
        // Keys without a name cannot be written to the controls file, and the function keys listed
        // are the window's own shortcuts.
        if (name.empty() || k == SDLK_F1 || k == SDLK_F2 || k == SDLK_F3 || k == SDLK_F11) {
            bindingMessage = "That key cannot be bound; " + action + " is unchanged.";
            return;
        }
        if (!addBoundKey(opts.controls, action, name)) {
            bindingMessage = name + " already drives " + action + ".";
            return;
        }
        // Set before saving, because saveBindings() appends its failure text to this message.
        bindingMessage = name + " now drives " + action + ".";
        saveBindings();
    }

    void resetBinding(const std::string& action) {
        opts.controls.keys.erase(action);
        bindingMessage = action + " has its default keys again.";
        saveBindings();
    }

    void saveBindings() {
        // Without a controls file the change simply lives in opts until the program ends.
        if (opts.controlsFile.empty()) return;
        std::string err;
        if (saveControls(opts.controlsFile, opts.controls, err))
            log("Controls: saved " + opts.controlsFile.string() + ".");
        else {
            logError("Controls: cannot save " + opts.controlsFile.string() + ": " + err +
                     "; the change lasts for this session");
            bindingMessage += " (not saved: " + err + ")";
        }
    }

    // A size the game or a script gave the Screen service (`screen W H`) becomes the window's, so
    // the rendered frame and every capture have it; otherwise the window's drawable size (a
    // person resizing it) is the screen size.
    void applyScreenSize(World& world) {
        auto* sc = world.service<Screen>();
        // Only a new version lets the service resize the window; with an unchanged version the
        // window's size wins. If a script asks for 800x600 in a 1280x720 window, the version
        // differs, the sizes differ and the window is resized.
        if (sc && sc->sizeVersion() != seenScreenVersion && !fullscreen) {
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(window, &w, &h);
            if (w != sc->width() || h != sc->height()) SDL_SetWindowSize(window, sc->width(), sc->height());
        }
        // Measured again because the resize above may have changed it; the world is told what the
        // window really has, not what was asked for.
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        windowScreenSize(world, w, h);
        // Read after windowScreenSize(), so a version change caused by that report is not taken
        // for a new request next time.
        if (sc) seenScreenVersion = sc->sizeVersion();
    }

    // Follows the Screen service's full-screen flag (the game's setting, or F11 above).
    void applyFullScreen(World& world) {
        auto* sc = world.service<Screen>();
        if (!sc || sc->fullScreen() == fullscreen) return;
        fullscreen = sc->fullScreen();
        // A hidden window only tracks the flag. The desktop variant keeps the display's current
        // mode, and 0 returns to a normal window.
        if (!opts.hidden) SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }

    // Called before each frame's events. Sound is synchronised each time, while the hooks below
    // are set once per world and again when another world takes its place.
    void connect(World& world) {
        sound.sync(world);
        if (movieWorld == &world) return;
        movieWorld = &world;
        if (auto* p = world.service<MoviePlayer>()) p->backend = &movie;
        // Made once and handed to each later world, since it looks up the current world whenever
        // it captures.
        if (!capture) capture = std::make_unique<FrameCapture>(*this);
        if (auto* sc = world.service<Screen>()) sc->capturer = capture.get();
        // A rewarded video plays a short placeholder movie, then pays out.
        if (auto* ads = world.service<Ads>()) ads->presentRewardedAsMovie();
        // Played by a person: the real clock, and addresses go to the desktop. Scripted runs keep
        // the virtual clock so they repeat exactly.
        // A recording keeps the virtual clock it started (WindowBackend::open set it).
        if (!opts.hidden && !opts.recording)
            if (auto* d = world.service<Device>()) useDesktop(*d);
    }

    // The playing movie, letterboxed over everything else.
    void drawMovie(World& world, int w, int h) {
        auto* p = world.service<MoviePlayer>();
        // A player whose backend is not this decoder has no picture here to show.
        if (!p || !p->playing() || p->backend != &movie) return;
        const std::vector<uint8_t>* px = movie.frameAt(p->elapsed());
        if (!px || movie.width() <= 0) return;
        if (!movieTexture) {
            glGenTextures(1, &movieTexture);
            glBindTexture(GL_TEXTURE_2D, movieTexture);
            // Only level 0 is uploaded below, and GL's default minifying filter expects mipmaps;
            // without this setting the texture would be incomplete and not show the picture.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            movieSerial = 0;
        }
        glBindTexture(GL_TEXTURE_2D, movieTexture);
        // Uploads only when the decoder has moved to another picture. The full glTexImage2D call
        // also takes a new size, so the next movie may have other dimensions.
        if (movie.frameSerial() != movieSerial) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, movie.width(), movie.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         px->data());
            movieSerial = movie.frameSerial();
        }
        // The smaller ratio fits the whole picture. For a 640x480 movie in a 1280x720 window, s is
        // min(2, 1.5) = 1.5, giving 960x720 with bars 160 wide left and right.
        float s = std::min(float(w) / float(movie.width()), float(h) / float(movie.height()));
        float mw = float(movie.width()) * s, mh = float(movie.height()) * s;
        ImDrawList* dl = ImGui::GetForegroundDrawList();
        dl->AddRectFilled(ImVec2(0, 0), ImVec2(float(w), float(h)), IM_COL32(0, 0, 0, 255));
        ImVec2 a((float(w) - mw) / 2, (float(h) - mh) / 2);
        dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(movieTexture)), a, ImVec2(a.x + mw, a.y + mh));
    }

    // Draws the current state into the back buffer without advancing time or swapping; the caller
    // swaps or reads the pixels. A window without area returns before ImGui's frame starts, so
    // NewFrame and Render stay paired.
    void render(World& world) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        if (w <= 0 || h <= 0) return;
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        drawScene(world, renderer, w, h);
        drawUi(world, renderer, w, h);
        drawSelectionMark(world, h);
        drawMovie(world, w, h);
        if (inspector) drawInspector(world, inspector);
        if (frameOverlay) {
            FrameCounts counts = countObjects(world);
            counts.sceneDrawCalls = renderer.drawCalls();
            // This frame's count is known only after ImGui::Render() below, so the overlay shows
            // the one from the previous render.
            counts.uiDrawCalls = uiDrawCalls;
            drawFrameOverlay(frameTimes, counts);
        }
        if (keyHelp) {
            const std::vector<std::pair<std::string, std::string>> extra = {
                {"arrows / Tab, Enter  (pad d-pad / stick, a, b)",
                 "menus and dialogs: move the selection, press it, back"}};
            KeyHelpRequest req =
                drawKeyHelp("Keys in " + world.activeSceneName() + " (F1 inspector, F3 frame times, F11 full screen)",
                            keyHelpEntries(world, opts.controls), extra, rebinding, bindingMessage);
            // From here the next key down goes to takeNewKey(); an empty string means no change
            // was asked for.
            if (!req.change.empty()) {
                rebinding = req.change;
                bindingMessage.clear();
            }
            if (!req.reset.empty()) resetBinding(req.reset);
        }
        if (pausedByFocus() && !opts.hidden) drawPausedBanner(w, h);
        ImGui::Render();
        uiDrawCalls = 0;
        if (const ImDrawData* dd = ImGui::GetDrawData())
            for (int i = 0; i < dd->CmdListsCount; ++i) uiDrawCalls += std::size_t(dd->CmdLists[i]->CmdBuffer.Size);
        glViewport(0, 0, w, h);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }
};

// Runs when the game asks for a picture. The size is applied first, so the frame has the
// dimensions the Screen service was given, and on failure out is left untouched.
bool FrameCapture::capture(Texture& out, std::string& err) {
    World* world = World::current();
    if (world) impl_.applyScreenSize(*world);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_.window, &w, &h);
    if (w <= 0 || h <= 0 || !world) {
        err = "no frame to capture";
        return false;
    }
    impl_.render(*world);
    // Waits for the drawing to finish; the pixels are then read before any swap, after which the
    // back buffer's content is undefined.
    glFinish();
    out.width = w;
    out.height = h;
    out.rgba = impl_.renderer.readPixels(w, h);
    return true;
}

WindowApp::WindowApp() : impl_(std::make_unique<Impl>()) {}
// Defaulted here rather than in the header because destroying the pointer needs Impl to be a
// complete type.
WindowApp::~WindowApp() = default;

// In drawable pixels, the unit GL and the captures use; 0 until open() has created the window.
int WindowApp::width() const {
    int w = 0, h = 0;
    if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int WindowApp::height() const {
    int w = 0, h = 0;
    if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

// On failure err says why and what was already created stays in Impl for its destructor. Missing
// sound or controller support does not make it fail.
bool WindowApp::open(const WindowOptions& opts, std::string& err) {
    impl_->opts = opts;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        err = std::string("SDL could not start its video: ") + SDL_GetError();
        return false;
    }
    impl_->sound.open();
    // Game controllers are optional: without the subsystem the keyboard and mouse still play.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log(std::string("No game controller support (") + SDL_GetError() + ").");

    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    flags |= opts.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    impl_->window = SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opts.width,
                                     opts.height, flags);
    if (!impl_->window) {
        err = std::string("SDL could not open a window: ") + SDL_GetError();
        return false;
    }
    impl_->gl = SDL_GL_CreateContext(impl_->window);
    if (!impl_->gl) {
        err = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    // Acts on the current context, which SDL_GL_CreateContext has just made current.
    SDL_GL_SetSwapInterval(opts.vsync ? 1 : 0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null file names keep ImGui from writing its layout and log files into the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(impl_->window, impl_->gl);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    // Set only after both backends are initialised, because the destructor shuts down both when it
    // is true.
    impl_->imgui = true;
    loadUiFonts();

    if (!impl_->renderer.init(err)) return false;
    return true;
}

// One frame driven by the caller: dt is used as given, with no focus pause, no clamping and no
// frame limiter, unlike run().
void WindowApp::step(World& world, double dt) {
    impl_->connect(world);
    impl_->pumpEvents(world);
    world.frame(dt);
    impl_->render(world);
    SDL_GL_SwapWindow(impl_->window);
    impl_->markFrame();
}

// Reports only SDL's quit event; run() also stops on windowQuitRequested().
bool WindowApp::quitRequested() const { return impl_->quit; }

bool WindowApp::paused() const { return impl_->pausedByFocus(); }

// Starts the same wait as choosing an action on the bindings screen, whether or not that screen is
// shown.
void WindowApp::beginRebinding(const std::string& action) {
    impl_->rebinding = action;
    impl_->bindingMessage.clear();
}
const std::string& WindowApp::rebinding() const { return impl_->rebinding; }
const ControlsConfig& WindowApp::controls() const { return impl_->opts.controls; }

void WindowApp::setOverlay(Overlay which, bool shown) {
    (which == Overlay::FrameTimes ? impl_->frameOverlay : impl_->keyHelp) = shown;
}

bool WindowApp::overlayShown(Overlay which) const {
    return which == Overlay::FrameTimes ? impl_->frameOverlay : impl_->keyHelp;
}

// Runs until the window or the world asks to quit, on real time. Each pass either idles while
// paused or advances the world and draws exactly once.
int WindowApp::run(World& world) {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    const auto target = std::chrono::microseconds(16667);
    double owed = 0; // recording: real time not yet run as fixed frames
    while (!impl_->quit && !windowQuitRequested(world)) {
        auto frameStart = clock::now();
        if (impl_->minimized || impl_->pausedByFocus()) {
            // Paused while minimised or (unless the controls file says otherwise) while another
            // window has the focus: no game time passes and the sound is paused. A visible window
            // is still drawn, with the banner that says why.
            impl_->sound.setPaused(true);
            // Events are still read during a pause, since a restored window or regained focus is
            // what ends it.
            impl_->pumpEvents(world);
            if (!impl_->minimized) {
                impl_->render(world);
                SDL_GL_SwapWindow(impl_->window);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Moved forward on each paused pass, so the time away does not reach the game as one
            // large step.
            last = clock::now();
            // Keeps the pause out of the frame times: the next markFrame() finds no earlier frame
            // and records nothing.
            impl_->lastFrameEnd = {};
            continue;
        }
        impl_->sound.setPaused(false);
        double dt = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        impl_->connect(world);
        impl_->pumpEvents(world);
        if (impl_->opts.recording) {
            // Fixed frames, so the recording holds frame counts only: as many as the time that
            // passed calls for (at least one, at most a quarter of a second's worth).
            owed = std::min(owed + dt, 0.25);
            // With a fixed frame of 0.02 s, for example, 0.05 s owed gives two frames and carries
            // 0.01 s over. When less than one frame is owed, one still runs and the debt is held
            // at 0 instead of going negative.
            int n = std::max(1, int(owed / World::kHeadlessFrame));
            owed = std::max(0.0, owed - n * World::kHeadlessFrame);
            for (int i = 0; i < n && !windowQuitRequested(world); ++i) world.frame(World::kHeadlessFrame);
        } else {
            // After a stall of 2 s the game moves on by 0.25 s, not the whole gap.
            world.frame(std::min(dt, 0.25));
        }
        impl_->render(world);
        SDL_GL_SwapWindow(impl_->window);
        impl_->markFrame();
        // The limiter keeps to 60 frames a second when vertical sync does not.
        auto spent = clock::now() - frameStart;
        // The time spent includes the swap, so a swap that already waited for the display leaves
        // little or nothing to sleep. After 6 ms of work the sleep is about 10.7 ms.
        if (spent < target) std::this_thread::sleep_for(target - spent);
    }
    return 0;
}

bool WindowApp::screenshot(const std::filesystem::path& file, std::string& err) {
    if (World* world = World::current()) impl_->applyScreenSize(*world);
    // Read after applyScreenSize(), which may just have resized the window.
    int w = width(), h = height();
    if (w <= 0 || h <= 0) {
        err = "no frame to capture";
        return false;
    }
    // Draw the current frame again (time does not move) and read it before any swap.
    impl_->render(*World::current());
    glFinish();
    auto px = impl_->renderer.readPixels(w, h);
    std::error_code ec;
    // A failure to create the folder is not reported here; it shows up as the failed write below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Four bytes per pixel in tightly packed rows, hence the stride of w * 4.
    if (!stbi_write_png(file.string().c_str(), w, h, 4, px.data(), w * 4)) {
        err = "cannot write " + file.string();
        return false;
    }
    return true;
}

} // namespace engine
