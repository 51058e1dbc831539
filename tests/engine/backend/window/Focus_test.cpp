// The window's focus pause and the F3 frame-time overlay, driven by SDL events.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/Bindings.h"
#include "engine/Controls.h"
#include "engine/Navigation.h"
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

// The bindings screen: the key pressed for an action is added to it and written to the controls
// file at once (a damaged file having been set aside); window keys cannot be bound; Escape
// cancels.
TEST(WindowKeys, TheBindingsScreenWritesTheNewKeyAtOnce) {
    static const bool table = engine::registerBindings({"Bind", "", {{"windowTestBell", {"k"}, "bell", {}}}});
    ASSERT_TRUE(table);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("railrun-bind-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "controls.json";
    std::ofstream(file) << "{\"keys\": {\"windowTestBell\": 7}}"; // damaged
    engine::WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    o.controlsFile = file;
    o.controls = engine::loadControls(file);
    ASSERT_TRUE(std::filesystem::exists(dir / "controls.json.damaged"));
    ASSERT_FALSE(std::filesystem::exists(file));
    engine::World world;
    engine::WindowApp app;
    std::string err;
    ASSERT_TRUE(app.open(o, err)) << err;
    app.step(world, engine::World::kHeadlessFrame);
    auto press = [&](SDL_Keycode k) {
        pushKey(k);
        app.step(world, engine::World::kHeadlessFrame);
    };
    app.beginRebinding("windowTestBell");
    press(SDLK_F3); // the window's own key: refused, nothing written
    EXPECT_EQ(app.rebinding(), "");
    EXPECT_FALSE(std::filesystem::exists(file));
    app.beginRebinding("windowTestBell");
    press(SDLK_ESCAPE);
    EXPECT_FALSE(std::filesystem::exists(file));
    app.beginRebinding("windowTestBell");
    press(SDLK_j);
    EXPECT_EQ(app.rebinding(), "");
    ASSERT_TRUE(std::filesystem::exists(file));
    engine::ControlsConfig read = engine::loadControls(file);
    EXPECT_EQ(read.keys["windowTestBell"], (std::vector<std::string>{"j"}));
    EXPECT_TRUE(read.pauseOnFocusLoss);
    EXPECT_TRUE(std::filesystem::exists(dir / "controls.json.damaged")) << "the damaged copy is kept";
    // The new key drives the action from now on, the default still does.
    auto* in = world.service<engine::Input>();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_j;
    SDL_PushEvent(&e);
    app.step(world, engine::World::kHeadlessFrame);
    EXPECT_TRUE(in->getKey("k"));
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    app.step(world, engine::World::kHeadlessFrame);
    std::filesystem::remove_all(dir);
}

// Four buttons in a 2×2 grid, listed in the scene in another order than on the screen (D, A, C,
// B), and a fifth below them under a panel: the selection moves by screen position among those a tap reaches, Tab goes
// in reading order, A and Enter press. While a dialog is up, the driving table that binds pad A and the arrows is out
// of force, so they reach the dialog's buttons instead.
TEST(WindowMenu, PadAndKeysMoveTheSelectionByScreenPositionAndPress) {
    // In force in every scene while this test drives (it is out of force for the other tests).
    static bool driving = false;
    static const bool table = engine::registerBindings({"Drive",
                                                        "",
                                                        {{"navTestDoors", {"o"}, "doors", {"a"}},
                                                         {"navTestUp", {"up"}, "throttle", {"dpup"}},
                                                         {"navTestBrake", {"space"}, "brake", {"b"}}},
                                                        [](engine::World&) { return driving; }});
    ASSERT_TRUE(table);
    struct Step {
        Uint32 type; ///< SDL_CONTROLLERBUTTONDOWN or SDL_KEYDOWN
        int code;    ///< the pad button or the key
        const char* selected;
        const char* pressed; ///< the buttons pressed so far
    };
    const Uint32 pad = SDL_CONTROLLERBUTTONDOWN, key = SDL_KEYDOWN;
    const std::vector<std::vector<Step>> runs = {
        {{pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, "A", ""}, // the first move selects the top-left one
         {pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "B", ""},
         {pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, "D", ""},
         {pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, "D", ""}, // nothing further down: it stays
         {pad, SDL_CONTROLLER_BUTTON_A, "D", "D"},
         {pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, "C", "D"},
         {pad, SDL_CONTROLLER_BUTTON_DPAD_UP, "A", "D"},
         {pad, SDL_CONTROLLER_BUTTON_A, "A", "DA"}},
        {{key, SDLK_TAB, "A", ""},
         {key, SDLK_TAB, "B", ""}, // reading order: A B / C D
         {key, SDLK_TAB, "C", ""},
         {key, SDLK_RIGHT, "D", ""},
         {key, SDLK_RETURN, "D", "D"},
         {key, SDLK_UP, "B", "D"},
         {key, SDLK_LEFT, "A", "D"},
         {key, SDLK_RETURN, "A", "DA"}},
    };
    auto button = [](const char* name, int x, int y) {
        return std::string(R"({"name": ")") + name +
               R"(", "components": [{"type": "RectTransform", "anchoredPosition": [)" + std::to_string(x) + ", " +
               std::to_string(y) + R"(], "sizeDelta": [150, 80]}, {"type": "Image"}, {"type": "Button"}]})";
    };
    const std::string menu = R"({"scene": "navmenu", "objects": [{"name": "Canvas",
        "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [)" +
                             button("D", 100, -60) + "," + button("A", -100, 60) + "," + button("C", -100, -60) + "," +
                             button("B", 100, 60) + "," + button("E", 0, -200) +
                             // a panel drawn over E: a tap there never reaches it, nor does the selection
                             R"(, {"name": "Cover", "components": [{"type": "RectTransform",
                                 "anchoredPosition": [0, -200], "sizeDelta": [400, 200]}, {"type": "Image"}]})" +
                             "]}]}";
    auto tap = [](engine::WindowApp& app, engine::World& world, Uint32 type, int code) {
        for (bool down : {true, false}) {
            SDL_Event e{};
            if (type == SDL_CONTROLLERBUTTONDOWN) {
                e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
                e.cbutton.which = 7;
                e.cbutton.button = Uint8(code);
            } else {
                e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
                e.key.keysym.sym = code;
            }
            SDL_PushEvent(&e);
            app.step(world, engine::World::kHeadlessFrame);
        }
    };
    for (bool dialog : {true, false}) {
        driving = !dialog;
        for (const auto& run : runs) {
            engine::World world;
            engine::WindowApp app;
            std::string err;
            ASSERT_TRUE(openHidden(app, true, err)) << err;
            ASSERT_TRUE(engine::loadSceneJson(world, menu, "navmenu.json", err)) << err;
            std::string pressed;
            for (const char* name : {"A", "B", "C", "D"})
                world.findPath(std::string("/Canvas/") + name)
                    ->getComponent<engine::Button>()
                    ->onClick.addListener([&pressed, name] { pressed += name; });
            app.step(world, engine::World::kHeadlessFrame);
            auto* es = world.service<engine::EventSystem>();
            if (!dialog) {
                // Driving: pad A and the up arrow are the table's; they move and press nothing.
                tap(app, world, pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
                tap(app, world, run.front().type,
                    run.front().type == pad ? int(SDL_CONTROLLER_BUTTON_A) : int(SDLK_UP));
                ASSERT_NE(es->selected(), nullptr);
                EXPECT_EQ(es->selected()->name, "A");
                EXPECT_EQ(pressed, "");
                continue;
            }
            for (const Step& s : run) {
                tap(app, world, s.type, s.code);
                ASSERT_NE(es->selected(), nullptr);
                EXPECT_EQ(es->selected()->name, s.selected);
                EXPECT_EQ(pressed, s.pressed);
                EXPECT_EQ(engine::navigatedSelection(world), es->selected()) << "the window marks it";
            }
        }
    }
    // A brake held on the pad while driving is let go when B is released under a dialog that
    // came up in between (where B alone would be the back key).
    {
        engine::World world;
        engine::WindowApp app;
        std::string err;
        ASSERT_TRUE(openHidden(app, true, err)) << err;
        auto* in = world.service<engine::Input>();
        auto padB = [&](bool down) {
            SDL_Event e{};
            e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
            e.cbutton.which = 7;
            e.cbutton.button = SDL_CONTROLLER_BUTTON_B;
            SDL_PushEvent(&e);
            app.step(world, engine::World::kHeadlessFrame);
        };
        driving = true;
        padB(true);
        EXPECT_TRUE(in->getKey("space"));
        driving = false;
        padB(false);
        EXPECT_FALSE(in->getKey("space"));
        EXPECT_FALSE(in->getKeyDown("escape"));
        padB(true);
        EXPECT_TRUE(in->getKey("escape")) << "under the dialog B is the back key";
        padB(false);
    }
    driving = false;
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
