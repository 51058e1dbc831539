// A session played in the window with SDL key, pad and mouse events is recorded, and the
// recording replayed headless reaches the same state, twice in a row.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <SDL2/SDL.h>

#include "engine/App.h"
#include "engine/Random.h"
#include "engine/Replay.h"
#include "engine/SceneLoader.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "engine/backend/window/WindowApp.h"
#include "engine/script/Runner.h"
#include "engine/services/Device.h"
#include "engine/services/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace fs = std::filesystem;

namespace {

fs::path tempFolder(const char* name) {
    fs::path p = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

void setUp(engine::World& world, const fs::path& data) {
    world.dataFolder = data;
    world.contentFolder = engine::contentFolder();
    world.setStore(std::make_shared<engine::Store>(data / engine::kStoreFileName));
    engine::loadProjectContent(world, world.contentFolder);
}

// What a replay must reproduce: the clocks, the train, the score and timer, every label shown
// (the loading screen's random hint among them) and every stored key.
std::string run(engine::World& world, const std::string& source) {
    std::ostringstream out, err;
    engine::script::RunnerOptions ro;
    ro.out = &out;
    ro.err = &err;
    engine::script::Runner runner(world, ro);
    EXPECT_EQ(runner.runSource(source, ".", "script"), 0) << err.str();
    return out.str();
}

std::string stateOf(engine::World& world) {
    std::ostringstream out;
    out << run(world, "time\nclock get\n"
                      "get /Train0(Clone)/trainLocomotor position\n"
                      "get /Train0(Clone)/trainLocomotor SplineWalker.speed\n"
                      "get /GamePlay Gameplay_Script_Handler.currentScore\n"
                      "get /GamePlay TimeScript.TimerVal\n"
                      "get /HUD/Dialogs/ObjectiveDialog active\n"
                      "get /HUD/LoadingScreen/HintText Hint_Populate_Data.display_hintNumber\n");
    for (engine::Text* t : world.findObjectsOfType<engine::Text>(true))
        out << t->gameObject().path() << " = " << t->text << "\n";
    engine::Store& store = world.store();
    for (const std::string& key : store.keys()) {
        auto v = store.get(key);
        out << "prefs " << key << " = " << (v->kind == engine::PrefKind::Text ? v->s : std::to_string(v->i + v->f))
            << "\n";
    }
    return out.str();
}

void push(SDL_Event e) { SDL_PushEvent(&e); }

void key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    push(e);
}

void padButton(SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = 3;
    e.cbutton.button = Uint8(b);
    push(e);
}

void padAxis(SDL_GameControllerAxis a, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 3;
    e.caxis.axis = Uint8(a);
    e.caxis.value = value;
    push(e);
}

// A left click at the centre of the object's widget (SDL counts y from the top).
void clickOn(engine::World& world, const char* path, int screenHeight) {
    engine::GameObject* go = world.findPath(path);
    ASSERT_NE(go, nullptr) << path;
    auto r = engine::RectTransform::screenRectOf(*go);
    ASSERT_TRUE(r.has_value()) << path;
    for (Uint32 type : {Uint32(SDL_MOUSEMOTION), Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
        SDL_Event e{};
        e.type = type;
        const int x = int(r->center().x), y = screenHeight - int(r->center().y);
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        push(e);
    }
}

} // namespace

TEST(Record, AReplayOfARecordedSessionReachesTheSameStateTwice) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path dir = tempFolder("railrun-record-test");
    const fs::path recording = dir / "session.rrs";
    std::string recorded;
    {
        engine::World world;
        setUp(world, dir / "data");
        world.store().setInt("Selected_level", 1);
        world.store().setInt("Selected_Train", 0);
        world.store().setString("player name", "Ada \"the driver\"");
        world.store().setFloat("musicVolume", 0.3f);
        std::ofstream(dir / "data" / "RailAndRoad_mine") << "a created track\n";
        // A clock that is not the replay's default, as a person's session would have.
        engine::LocalDateTime t;
        std::string err;
        ASSERT_TRUE(engine::parseDateTime("2026-07-14T21:59:58", 120, t, err)) << err;
        world.service<engine::Device>()->setNow(t);
        engine::seedRandom(90210);
        // The loading screen's hints are random draws (the menu turns them on).
        run(world, "set-static Hint_Populate_Data.enableHints true");
        world.service<engine::Screen>()->setSize(320, 180); // small frames draw quickly

        engine::WindowApp app;
        engine::WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        o.width = 320;
        o.height = 180;
        o.recording = true;
        ASSERT_TRUE(app.open(o, err)) << err;
        engine::SessionRecorder recorder;
        ASSERT_TRUE(recorder.open(recording, err)) << err;
        recorder.start(world, "Level1");
        ASSERT_TRUE(world.loadSceneNow(*world.scenes().byName("Level1"), err)) << err;

        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) app.step(world, engine::World::kHeadlessFrame);
        };
        frames(310); // the loading screen with its hints, then the objective
        ASSERT_TRUE(world.findPath("/HUD/Dialogs/ObjectiveDialog")->activeInHierarchy());
        // Pad A presses the dialog's lone OK (the door binding of A waits for the driving).
        padButton(SDL_CONTROLLER_BUTTON_A, true);
        frames(2);
        padButton(SDL_CONTROLLER_BUTTON_A, false);
        frames(3);
        ASSERT_FALSE(world.findPath("/HUD/Dialogs/ObjectiveDialog")->activeInHierarchy());
        key(SDLK_o, true); // the doors open, the passengers board; a click closes the doors
        frames(2);
        key(SDLK_o, false);
        frames(150);
        clickOn(world, "/HUD/Doors/OpenDoorButton", app.height());
        frames(90);
        padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000); // throttle up while held
        frames(40);
        padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
        padButton(SDL_CONTROLLER_BUTTON_Y, true); // the horn
        frames(2);
        padButton(SDL_CONTROLLER_BUTTON_Y, false);
        key(SDLK_w, true);
        frames(20);
        key(SDLK_w, false);
        key(SDLK_F11, true); // full screen: the game stores the setting
        key(SDLK_F11, false);
        frames(120);
        recorder.finish();
        EXPECT_FALSE(world.findPath("/HUD/Dialogs/ObjectiveDialog")->activeInHierarchy());
        EXPECT_TRUE(world.findPath("/HUD/TrainControls")->activeInHierarchy());
        recorded = stateOf(world);
        // KEEP_RECORDING=1 keeps the recording and this state in the temporary folder for a look.
        if (getenv("KEEP_RECORDING")) std::ofstream(dir / "state.txt") << recorded;
    }
    std::ifstream in(recording);
    std::stringstream text;
    text << in.rdbuf();
    const std::string script = text.str();
    for (const char* line : {"sandbox\n", "seed 90210\n", "ads movies\n", "clock set 2026-07-14T21:59:58 120\n",
                             "prefs set text \"player name\" \"Ada \\\"the driver\\\"\"\n",
                             "prefs set float \"musicVolume\" 0.300000012\n", "start-scene \"Level1\"\n",
                             "screen 320 180\n", "navigate press\n", "key down o\n", "mouse down ", "key down up\n",
                             "key down h\n", "screen fullscreen on\n", "file write-base64 \"RailAndRoad_mine\" "})
        EXPECT_NE(script.find(line), std::string::npos) << line << "\nin:\n" << script.substr(0, 3000);

    for (int run = 0; run < 2; ++run) {
        engine::World world;
        setUp(world, dir / "replay-data");
        engine::seedRandom(1); // whatever the generator held, the recording's seed decides
        std::ostringstream out, err;
        engine::script::RunnerOptions ro;
        ro.out = &out;
        ro.err = &err;
        engine::script::Runner runner(world, ro);
        ASSERT_EQ(runner.runFile(recording), 0) << err.str();
        EXPECT_EQ(stateOf(world), recorded) << "replay " << run + 1;
        // The replay kept to its sandbox: the folder it was started with holds no store keys.
        EXPECT_TRUE(engine::Store(dir / "replay-data" / engine::kStoreFileName).keys().empty());
    }
    if (!getenv("KEEP_RECORDING")) fs::remove_all(dir);
}
