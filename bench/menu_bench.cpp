// From process start to the menu's first interactive frame: the railrun binary is started on a
// script that loads the menu (the splash movie aside) and runs one frame, so its buttons have
// started and take presses; then it exits. Timed headless and in the window (offscreen GL), with
// the child's peak resident memory as a counter.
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

struct Workspace {
    fs::path dir = fs::temp_directory_path() / ("railrun-menu-bench-" + std::to_string(::getpid()));
    fs::path script = dir / "menu.rrs";
    Workspace() {
        fs::create_directories(dir);
        std::ofstream(script) << "scene Menu\nexpect get /MenuCanvas/WelcomeBonus/Card/Claim Button.interactable == "
                                 "true\n";
    }
    ~Workspace() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

/// Runs railrun once; returns false when it could not start or failed.
bool runOnce(const fs::path& bin, const Workspace& ws, bool window, bench::ChildRun& out) {
    std::error_code ec;
    fs::remove_all(ws.dir / "data", ec); // a first run every time: welcome panel, no stored keys
    std::vector<std::string> args{"--script", ws.script.string(), "--data-dir", (ws.dir / "data").string()};
    if (!window) args.insert(args.begin(), "--headless");
    return bench::runChild(bin, std::move(args), out);
}

void menuStart(benchmark::State& state, bool window) {
    const fs::path bin = bench::railrunBinary();
    Workspace ws;
    long peak = 0;
    double cpu = 0;
    for (auto _ : state) {
        bench::ChildRun r;
        if (!runOnce(bin, ws, window, r)) {
            state.SkipWithError(("railrun did not reach the menu: " + bin.string()).c_str());
            return;
        }
        peak = std::max(peak, r.peakKb);
        cpu += r.cpuMs;
    }
    state.counters["peak_MB"] = double(peak) / 1024.0;
    state.counters["child_cpu_ms"] = cpu / double(state.iterations());
}

void BM_MenuStartHeadless(benchmark::State& state) { menuStart(state, false); }
void BM_MenuStartWindow(benchmark::State& state) { menuStart(state, true); }

} // namespace

BENCHMARK(BM_MenuStartHeadless)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_MenuStartWindow)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
