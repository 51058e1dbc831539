// The train career on the shipped content, headless:
//   BM_LoadLevel1    loading the scene "Level1" (build, wake: the level, its train, the HUD) and
//                    its first frame; goal 100 ms.
//   BM_PlayLevel1    level 1 played from the loading screen to the completion dialog by its
//                    end-to-end script (tests/scripts/career/level1_run.rrs) on a fresh data
//                    folder; `x_real_time` is the game's time over the wall time (goal 3000),
//                    `x_real_time_loop` the same without the script's scene load (the game loop
//                    alone), `load_ms` that load.
// Both report the process's peak resident memory so far (`peak_MB`, goal 60).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "engine/script/Runner.h"

namespace fs = std::filesystem;

namespace {

double peakMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

fs::path freshDataFolder() {
    fs::path d = fs::temp_directory_path() / ("railrun-career-bench-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

std::unique_ptr<engine::World> makeWorld(const fs::path& data) {
    auto w = std::make_unique<engine::World>();
    w->dataFolder = data;
    w->contentFolder = fs::path(RAILRUN_SOURCE_DIR) / "content";
    w->setStore(std::make_shared<engine::Store>(data / "prefs.db"));
    engine::loadProjectContent(*w, w->contentFolder);
    return w;
}

void BM_LoadLevel1(benchmark::State& state) {
    engine::logbuf::setEcho(false);
    const fs::path data = freshDataFolder();
    auto w = makeWorld(data);
    const engine::SceneEntry* level1 = nullptr;
    for (const engine::SceneEntry& e : w->scenes().all())
        if (e.name == "Level1") level1 = &e;
    if (!level1) {
        state.SkipWithError("no scene Level1");
        return;
    }
    for (auto _ : state) {
        std::string err;
        if (!w->loadSceneNow(*level1, err)) {
            state.SkipWithError(err.c_str());
            break;
        }
        w->runFrames(1);
        engine::logbuf::drain();
    }
    state.counters["peak_MB"] = peakMB();
    w.reset();
    fs::remove_all(data);
}
BENCHMARK(BM_LoadLevel1)->Unit(benchmark::kMillisecond);

void BM_PlayLevel1(benchmark::State& state) {
    engine::logbuf::setEcho(false);
    const fs::path script = fs::path(RAILRUN_SOURCE_DIR) / "tests" / "scripts" / "career" / "level1_run.rrs";
    // The script in two parts: up to its scene load, and the play after it.
    std::string head, tail;
    {
        std::ifstream in(script);
        std::string line;
        bool loaded = false;
        while (std::getline(in, line)) {
            (loaded ? tail : head) += line + "\n";
            if (!loaded && line.rfind("scene ", 0) == 0) loaded = true;
        }
    }
    double gameSeconds = 0, wallSeconds = 0, loadSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path data = freshDataFolder();
        auto w = makeWorld(data);
        std::ostringstream out, err;
        engine::script::RunnerOptions ro;
        ro.out = &out;
        ro.err = &err;
        engine::script::Runner runner(*w, ro);
        const double start = w->unscaledTime();
        auto t0 = std::chrono::steady_clock::now();
        state.ResumeTiming();
        int code = runner.runSource(head, script.parent_path(), script.string());
        const auto t1 = std::chrono::steady_clock::now();
        if (code == 0) code = runner.runSource(tail, script.parent_path(), script.string());
        state.PauseTiming();
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        loadSeconds += std::chrono::duration<double>(t1 - t0).count();
        gameSeconds += w->unscaledTime() - start;
        if (code != 0) state.SkipWithError(("the level-1 script failed: " + err.str()).c_str());
        engine::logbuf::drain();
        w.reset();
        fs::remove_all(data);
        state.ResumeTiming();
        if (code != 0) break;
    }
    state.counters["game_s"] = gameSeconds / double(state.iterations());
    state.counters["x_real_time"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["x_real_time_loop"] = wallSeconds > loadSeconds ? gameSeconds / (wallSeconds - loadSeconds) : 0;
    state.counters["load_ms"] = 1000 * loadSeconds / double(state.iterations());
    state.counters["peak_MB"] = peakMB();
}
BENCHMARK(BM_PlayLevel1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
