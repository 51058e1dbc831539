// Whole-process start: the railrun binary is started on a one-frame script and exits; timed
// headless (where it loads no window, GL, audio or movie library) and in the window (offscreen GL)
// at a scene without a movie. Counters: the child's peak resident memory and processor time.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Run {
    long peakKb = 0;
    double cpuMs = 0;
};

fs::path benchDir() { return fs::temp_directory_path() / ("railrun-start-bench-" + std::to_string(::getpid())); }

/// Runs build/railrun once on a script of `frames 1`; false when it could not start or failed.
bool runOnce(bool window, const std::string& scene, Run& out) {
    std::error_code ec;
    const fs::path bin = fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "railrun";
    const fs::path dir = benchDir();
    fs::create_directories(dir, ec);
    const fs::path script = dir / "one.rrs";
    if (!fs::exists(script)) std::ofstream(script) << "frames 1\n";
    std::vector<std::string> args{bin.string(), "--script", script.string(), "--data-dir", (dir / "data").string()};
    if (!window) args.insert(args.begin() + 1, "--headless");
    if (!scene.empty()) args.insert(args.end(), {"--scene", scene});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.emplace_back("SDL_VIDEODRIVER=offscreen");
    env.emplace_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, bin.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return false;
    int status = 0;
    struct rusage ru {};
    if (wait4(pid, &status, 0, &ru) != pid) return false;
    out.peakKb = ru.ru_maxrss;
    out.cpuMs =
        double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void start(benchmark::State& state, bool window, const std::string& scene) {
    long peak = 0;
    double cpu = 0;
    for (auto _ : state) {
        Run r;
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
