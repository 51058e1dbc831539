// From process start to the menu's first interactive frame: the railrun binary is started on a
// script that loads the menu (the splash movie aside) and runs one frame, so its buttons have
// started and take presses; then it exits. Timed headless and in the window (offscreen GL), with
// the child's peak resident memory as a counter.
#include <algorithm>
#include <cstdlib>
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

fs::path railrunBinary() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return self.parent_path().parent_path() / "railrun"; // build/bench/menu_bench → build/railrun
}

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

/// Runs railrun once; returns false when it could not start or failed. `maxRssKb` is the peak
/// resident size of the child, `cpuMs` its processor time (user and system), which a busy
/// machine inflates less than the wall-clock time.
bool runOnce(const fs::path& bin, const Workspace& ws, bool window, long& maxRssKb, double& cpuMs) {
    fs::path data = ws.dir / "data";
    std::error_code ec;
    fs::remove_all(data, ec); // a first run every time: welcome panel, no stored keys
    std::vector<std::string> args{bin.string(), "--script", ws.script.string(), "--data-dir", data.string()};
    if (!window) args.insert(args.begin() + 1, "--headless");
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
    int rc = posix_spawn(&pid, bin.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return false;
    int status = 0;
    struct rusage ru {};
    if (wait4(pid, &status, 0, &ru) != pid) return false;
    maxRssKb = ru.ru_maxrss;
    cpuMs = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 +
            double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void menuStart(benchmark::State& state, bool window) {
    const fs::path bin = railrunBinary();
    Workspace ws;
    long peak = 0;
    double cpu = 0;
    for (auto _ : state) {
        long rss = 0;
        double ms = 0;
        if (!runOnce(bin, ws, window, rss, ms)) {
            state.SkipWithError(("railrun did not reach the menu: " + bin.string()).c_str());
            return;
        }
        peak = std::max(peak, rss);
        cpu += ms;
    }
    state.counters["peak_MB"] = double(peak) / 1024.0;
    state.counters["child_cpu_ms"] = cpu / double(state.iterations());
}

void BM_MenuStartHeadless(benchmark::State& state) { menuStart(state, false); }
void BM_MenuStartWindow(benchmark::State& state) { menuStart(state, true); }

} // namespace

BENCHMARK(BM_MenuStartHeadless)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_MenuStartWindow)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
