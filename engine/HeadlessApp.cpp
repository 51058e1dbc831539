#include "engine/HeadlessApp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/Modules.h"
#include "engine/Random.h"
#include "engine/Replay.h"
#include "engine/SceneLoader.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "engine/script/Commands.h"
#include "engine/script/Runner.h"
#include "engine/services/Device.h"

namespace engine {

// ---------------------------------------------------------------- backends

void HeadlessApp::stepFrames(World& world, int n) { world.runFrames(n); }

bool HeadlessApp::screenshot(World&, const std::filesystem::path&, std::string& err) {
    err = "headless runs render nothing; run without --headless for screenshots";
    return false;
}

int HeadlessApp::play(World& world, const AppOptions& opts) {
    const long frames = std::lround(std::max(0.0, opts.seconds) / World::kHeadlessFrame);
    Device* device = world.service<Device>();
    for (long i = 0; i < frames; ++i) {
        world.frame(World::kHeadlessFrame);
        if (device && device->quitRequested()) break; // the game asked to quit
    }
    return 0;
}

std::unique_ptr<App> makeHeadlessApp() { return std::make_unique<HeadlessApp>(); }

std::unique_ptr<App> makeWindowApp(std::string& err) {
    auto* module = static_cast<const WindowModule*>(loadModuleEntry(kWindowModuleFile, kWindowModuleEntry, err));
    if (!module) return nullptr;
    if (!module->buildId || std::strcmp(module->buildId, moduleBuildId()) != 0) {
        err = std::string(kWindowModuleFile) + " belongs to another build (" +
              (module->buildId ? module->buildId : "?") + ", this is " + moduleBuildId() + ")";
        return nullptr;
    }
    return module->make();
}

namespace {
App* runningApp = nullptr; ///< the backend runApp runs, for commands that reach it

// `overlay frames|keys on|off`: shows or hides the window's frame-time overlay or key help (for
// screenshots of them).
RR_SCRIPT_COMMAND("overlay", [](script::Context& ctx) {
    if (ctx.args.size() != 2 || (ctx.args[0].text != "frames" && ctx.args[0].text != "keys") ||
        (ctx.args[1].text != "on" && ctx.args[1].text != "off"))
        return script::Result::error("usage: overlay frames|keys on|off");
    if (!runningApp || !runningApp->setOverlay(ctx.args[0].text, ctx.args[1].text == "on"))
        return script::Result::error("overlay: only in the window mode");
    return script::Result::ok();
});
} // namespace

// ---------------------------------------------------------------- start-up

std::filesystem::path contentFolder() {
    if (const char* env = std::getenv("RAILRUN_CONTENT_DIR"); env && *env) return env;
    // An installed binary (PREFIX/bin/railrun) has its content in PREFIX/share/railrun/content,
    // with the generated assets beside it.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto installed = exe.parent_path().parent_path() / "share" / "railrun" / "content";
        if (std::filesystem::is_directory(installed / "scenes", ec)) return installed;
    }
    return std::filesystem::path(RAILRUN_SOURCE_DIR) / "content";
}

namespace {
/// The start scene: `--scene` (a name or a build index), else build index 0. False, logged,
/// when `--scene` names no scene; true with an empty entry when there is nothing to start.
bool findStartScene(World& world, const AppOptions& opts, std::optional<SceneEntry>& out) {
    const SceneEntry* e = nullptr;
    std::string wanted = opts.scene.value_or("0");
    if (opts.scene) e = world.scenes().byName(*opts.scene);
    if (!e && !wanted.empty() && wanted.find_first_not_of("0123456789") == std::string::npos)
        e = world.scenes().byIndex(std::atoi(wanted.c_str()));
    if (e) {
        out = *e;
        return true;
    }
    if (opts.scene) {
        logError("--scene " + *opts.scene + ": no such scene in the scene index");
        return false;
    }
    if (world.scenes().all().empty())
        log("No scenes registered; starting with an empty world.");
    else
        logError("No scene at build index 0; starting with an empty world.");
    return true;
}

void loadStartScene(World& world, const std::optional<SceneEntry>& entry) {
    if (!entry) return;
    std::string err;
    if (!world.loadSceneNow(*entry, err)) logError("loading scene " + entry->name + ": " + err);
}
} // namespace

int runApp(App& app, const AppOptions& opts) {
    runningApp = &app;
    struct Forget {
        ~Forget() { runningApp = nullptr; }
    } forget;
    World world;
    world.dataFolder = resolveDataFolder(opts.dataDir);
    world.contentFolder = contentFolder();
    world.screenshotFolder = resolveScreenshotFolder(opts.screenshotDir, opts.dataDir);
    world.setStore(std::make_shared<Store>(world.dataFolder / kStoreFileName));
    loadProjectContent(world, world.contentFolder);

    std::string err;
    if (!app.open(world, opts, err)) {
        std::cerr << "railrun: cannot start the " << app.name() << " backend: " << err << "\n";
        return 2;
    }
    std::optional<SceneEntry> start;
    if (!findStartScene(world, opts, start)) return 2;

    // One generator for every draw: a person's play differs from run to run, scripts and
    // headless runs repeat, and a recording stores the seed it ran with.
    const bool windowPlay = !opts.script && !opts.demo && app.rendersFrames();
    seedRandom(opts.seed ? *opts.seed : windowPlay ? freshSeed() : kDefaultSeed);
    if (opts.record) {
        SessionRecorder recorder;
        if (!recorder.open(*opts.record, err)) {
            std::cerr << "railrun: --record: " << err << "\n";
            return 2;
        }
        recorder.start(world, start ? start->name : "");
        loadStartScene(world, start);
        const int code = app.play(world, opts);
        recorder.finish();
        log("Recorded " + std::to_string(recorder.frames()) + " frames into " + *opts.record + ".");
        return code;
    }

    std::optional<std::filesystem::path> script;
    if (opts.script)
        script = *opts.script;
    else if (opts.demo)
        script = world.contentFolder / "demo" / "demo.rrs";
    if (!script) {
        loadStartScene(world, start);
        return app.play(world, opts);
    }

    script::RunnerOptions ro;
    ro.windowMode = app.rendersFrames();
    ro.screenshotDir = world.screenshotFolder;
    ro.stepFrames = [&app, &world](int n) { app.stepFrames(world, n); };
    ro.stopRequested = [&app] { return app.stopRequested(); };
    ro.screenshot = [&app, &world](const std::filesystem::path& file, std::string& why) {
        return app.screenshot(world, file, why);
    };
    // A script that loads a scene before it touches the game never sees the start scene; one
    // that sets up the store or the clock first has that in place when the start scene wakes.
    ro.prepareWorld = [&world, start] { loadStartScene(world, start); };
    script::Runner runner(world, std::move(ro));
    return runner.runFile(*script);
}

} // namespace engine
