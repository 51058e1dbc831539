// Whole-process start: the railrun binary is started on a one-frame script and exits; timed
// headless (where it loads no window, GL, audio or movie library) and in the window (offscreen GL)
// at a scene without a movie. Counters: the child's peak resident memory and processor time.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "ChildRun.h"

namespace {

namespace fs = std::filesystem;

fs::path benchDir() { return fs::temp_directory_path() / ("railrun-start-bench-" + std::to_string(::getpid())); }

/// Runs build/railrun once on a script of `frames 1`; false when it could not start or failed.
bool runOnce(bool window, const std::string& scene, bench::ChildRun& out) {
    std::error_code ec;
    const fs::path dir = benchDir();
    fs::create_directories(dir, ec);
    const fs::path script = dir / "one.rrs";
    if (!fs::exists(script)) std::ofstream(script) << "frames 1\n";
    std::vector<std::string> args{"--script", script.string(), "--data-dir", (dir / "data").string()};
    if (!window) args.insert(args.begin(), "--headless");
    if (!scene.empty()) args.insert(args.end(), {"--scene", scene});
    return bench::runChild(bench::railrunBinary(), std::move(args), out);
}

void start(benchmark::State& state, bool window, const std::string& scene) {
    long peak = 0;
    double cpu = 0;
    for (auto _ : state) {
        bench::ChildRun r;
        if (!runOnce(window, scene, r)) {
            state.SkipWithError("railrun did not run its one-frame script");
            return;
        }
        peak = std::max(peak, r.peakKb);
        cpu += r.cpuMs;
    }
    std::error_code ec;
    fs::remove_all(benchDir(), ec);
    state.counters["peak_MB"] = double(peak) / 1024.0;
    state.counters["child_cpu_ms"] = cpu / double(state.iterations());
}

// The start scene (the splash), as `railrun --headless --script` meets it.
void BM_HeadlessOneFrame(benchmark::State& state) { start(state, false, ""); }
// A scene without a movie, so the movie module stays unloaded.
void BM_WindowOneFrameRailYard(benchmark::State& state) { start(state, true, "RailYard"); }

} // namespace

BENCHMARK(BM_HeadlessOneFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->DisplayAggregatesOnly()
    ->UseRealTime();
BENCHMARK(BM_WindowOneFrameRailYard)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
