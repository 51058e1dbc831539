// The window's focus pause and the F3 frame-time overlay, driven by SDL events.
#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL2/SDL.h>

#include "engine/Bindings.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "engine/backend/window/Overlays.h"
#include "engine/backend/window/WindowApp.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"

namespace {

bool openHidden(engine::WindowApp& app, bool pauseOnFocusLoss, std::string& err) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    o.controls.pauseOnFocusLoss = pauseOnFocusLoss;
    return app.open(o, err);
}

void pushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

void pushKey(SDL_Keycode key) {
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
}

TEST(WindowFocus, PausesWhileUnfocusedUnlessTheControlsSayNot) {
    for (bool option : {true, false}) {
        engine::World world;
        engine::WindowApp app;
        std::string err;
        ASSERT_TRUE(openHidden(app, option, err)) << err;
        app.step(world, engine::World::kHeadlessFrame);
        EXPECT_FALSE(app.paused());
        pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        app.step(world, engine::World::kHeadlessFrame);
        EXPECT_EQ(app.paused(), option) << "pauseOnFocusLoss " << option;
        pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        app.step(world, engine::World::kHeadlessFrame);
        EXPECT_FALSE(app.paused());
    }
}

TEST(WindowOverlay, F3TogglesTheFrameTimes) {
    engine::World world;
    engine::WindowApp app;
    std::string err;
    ASSERT_TRUE(openHidden(app, true, err)) << err;
    app.step(world, engine::World::kHeadlessFrame);
    EXPECT_FALSE(app.overlayShown(engine::WindowApp::Overlay::FrameTimes));
    pushKey(SDLK_F3);
    app.step(world, engine::World::kHeadlessFrame);
    EXPECT_TRUE(app.overlayShown(engine::WindowApp::Overlay::FrameTimes));
    pushKey(SDLK_F3);
    app.step(world, engine::World::kHeadlessFrame);
    EXPECT_FALSE(app.overlayShown(engine::WindowApp::Overlay::FrameTimes));
}

TEST(WindowKeys, F2TogglesTheKeyHelpAndAddedKeysAndPadButtonsDriveTheirActions) {
    static const bool table = engine::registerBindings({"Test", "", {{"windowTestHorn", {"h"}, "horn", {"y"}}}});
    ASSERT_TRUE(table);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    o.controls.keys["windowTestHorn"] = {"f"};
    engine::World world;
    engine::WindowApp app;
    std::string err;
    ASSERT_TRUE(app.open(o, err)) << err;
    app.step(world, engine::World::kHeadlessFrame);
    pushKey(SDLK_F2);
    app.step(world, engine::World::kHeadlessFrame);
    EXPECT_TRUE(app.overlayShown(engine::WindowApp::Overlay::KeyHelp));
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_f;
    SDL_PushEvent(&e);
    app.step(world, engine::World::kHeadlessFrame);
    auto* in = world.service<engine::Input>();
    ASSERT_NE(in, nullptr);
    EXPECT_TRUE(in->getKey("h"));
    EXPECT_FALSE(in->getKey("f"));
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    app.step(world, engine::World::kHeadlessFrame);
    EXPECT_FALSE(in->getKey("h"));
    // A pad button drives the action it is bound to; B, bound to nothing here, is the back key.
    for (Uint8 button : {Uint8(SDL_CONTROLLER_BUTTON_Y), Uint8(SDL_CONTROLLER_BUTTON_B)}) {
        SDL_Event p{};
        p.type = SDL_CONTROLLERBUTTONDOWN;
        p.cbutton.which = 3;
        p.cbutton.button = button;
        SDL_PushEvent(&p);
    }
    app.step(world, engine::World::kHeadlessFrame);
    EXPECT_TRUE(in->getKey("h")) << "held by the pad's Y";
    EXPECT_TRUE(in->getKey("escape"));
}

// Two buttons in a menu; pad and key events move the selection and press the selected one.
TEST(WindowMenu, PadAndKeysMoveTheSelectionAndPress) {
    struct Step {
        Uint32 type; ///< SDL_CONTROLLERBUTTONDOWN or SDL_KEYDOWN
        int code;    ///< the pad button or the key
        const char* selected;
        int pressesOfB;
    };
    const std::vector<std::vector<Step>> runs = {
        {{SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN, "A", 0},
         {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN, "B", 0},
         {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A, "B", 1},
         {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_UP, "A", 1}},
        {{SDL_KEYDOWN, SDLK_TAB, "A", 0},
         {SDL_KEYDOWN, SDLK_DOWN, "B", 0},
         {SDL_KEYDOWN, SDLK_RETURN, "B", 1},
         {SDL_KEYDOWN, SDLK_RIGHT, "A", 1}},
    };
    for (const auto& run : runs) {
        engine::World world;
        engine::WindowApp app;
        std::string err;
        ASSERT_TRUE(openHidden(app, true, err)) << err;
        ASSERT_TRUE(engine::loadSceneJson(world, R"({"objects": [{"name": "Canvas",
            "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
            "children": [
              {"name": "A", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
              {"name": "B", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}]})",
                                          "menu.json", err))
            << err;
        int pressesOfB = 0;
        world.findPath("/Canvas/B")->getComponent<engine::Button>()->onClick.addListener([&] { ++pressesOfB; });
        app.step(world, engine::World::kHeadlessFrame);
        auto* es = world.service<engine::EventSystem>();
        for (const Step& s : run) {
            for (bool down : {true, false}) {
                SDL_Event e{};
                if (s.type == SDL_CONTROLLERBUTTONDOWN) {
                    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
                    e.cbutton.which = 7;
                    e.cbutton.button = Uint8(s.code);
                } else {
                    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
                    e.key.keysym.sym = s.code;
                }
                SDL_PushEvent(&e);
                app.step(world, engine::World::kHeadlessFrame);
            }
            ASSERT_NE(es->selected(), nullptr);
            EXPECT_EQ(es->selected()->name, s.selected);
            EXPECT_EQ(pressesOfB, s.pressesOfB);
        }
    }
}

TEST(FrameTimes, KeepsTheLastSecond) {
    engine::FrameTimes t;
    // 0.5 s of 10 ms frames, one of 100 ms, then 0.6 s of 20 ms frames: the slow frame and the
    // fast ones have left the window by the end.
    double now = 0;
    for (int i = 0; i < 50; ++i) t.add(now += 0.01, 0.01);
    t.add(now += 0.1, 0.1);
    EXPECT_DOUBLE_EQ(t.worstSeconds(), 0.1);
    EXPECT_DOUBLE_EQ(t.medianSeconds(), 0.01);
    for (int i = 0; i < 60; ++i) t.add(now += 0.02, 0.02);
    EXPECT_EQ(t.framesPerSecond(), 50);
    EXPECT_DOUBLE_EQ(t.worstSeconds(), 0.02);
    EXPECT_DOUBLE_EQ(t.medianSeconds(), 0.02);
}

} // namespace
