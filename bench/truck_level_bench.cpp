// A truck level of the shipped "Level1" played headless, as the script runner plays it: level 1
// in truck mode from the objective's button to the completed delivery (into the mine, loading,
// out over the bridge, delivery, unloading, the landing and the completion call), about 45 s of
// game time on exact 1/60 s frames. The scene load is outside the timing. The counter
// `x_real_time` is game seconds per wall-clock second.
#include <filesystem>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "career/Gameplay_Script_Handler.h"
#include "core/MyStorePlugin.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Play {
    fs::path data = fs::temp_directory_path() / ("railrun-truck-bench-" + std::to_string(::getpid()));
    World world;
    Input* input = nullptr;
    double gameSeconds = 0;

    Play() {
        logbuf::setEcho(false);
        fs::create_directories(data);
        world.dataFolder = data;
        loadProjectContent(world, fs::path(RAILRUN_SOURCE_DIR) / "content");
        MyStorePlugin::SelectedMod = MyStorePlugin::TruckMod;
        world.store().setInt("Selected_level", 1);
        std::string err;
        const SceneEntry* level = world.scenes().byName("Level1");
        if (!level || !world.loadSceneNow(*level, err)) throw std::runtime_error("Level1: " + err);
        input = world.service<Input>();
        run(5.5);
    }
    ~Play() {
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    void run(double seconds) {
        const int n = int(seconds * 60 + 0.5);
        world.runFrames(n);
        gameSeconds += n / 60.0;
    }
    void press(const char* path) {
        std::string why;
        if (GameObject* g = world.findPath(path)) world.service<EventSystem>()->click(*g, why);
    }
    void drive(double seconds) {
        input->pushKeyDown("w");
        run(seconds);
        input->pushKeyUp("w");
    }
    void brake() {
        input->pushKeyDown("space");
        run(1);
        input->pushKeyUp("space");
    }
    /// The round from the objective's button; true when the level was completed.
    [[gnu::noinline]] bool round() {
        press("/HUD/Dialogs/ObjectiveDialog/Panel/OkButton");
        drive(9.2);
        brake();
        run(5);
        drive(14.2);
        brake();
        run(4);
        press("/TruckLevels/TruckLevel_1/TruckHUD/UnloadButton");
        run(6);
        logbuf::drain();
        auto* gsh = Gameplay_Script_Handler::gsh.get();
        return gsh && gsh->level_complete_or_fail_event && !world.findPath("/HUD/Dialogs/FailDialog")->activeSelf();
    }
};

void BM_TruckLevelRound(benchmark::State& state) {
    double game = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto play = std::make_unique<Play>();
        const double before = play->gameSeconds;
        state.ResumeTiming();
        const bool done = play->round();
        state.PauseTiming();
        game += play->gameSeconds - before;
        if (!done) state.SkipWithError("the round did not complete the level");
        play.reset();
        state.ResumeTiming();
    }
    state.counters["game_s"] = benchmark::Counter(game / double(state.iterations()));
    state.counters["x_real_time"] = benchmark::Counter(game, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TruckLevelRound)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
