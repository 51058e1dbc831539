// Script commands for scenes and time: scene, scene-file, frames, run, time, timescale.
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/script/CommandSupport.h"
#include "engine/script/Runner.h"

namespace engine::script {

using nlohmann::json;

namespace {

// ---------------------------------------------------------------- scenes and time

Result cmdScene(Context& ctx) {
    if (ctx.args.size() != 1) return usage("scene NAME|INDEX");
    if (Result r = loadSceneArg(ctx, "scene"); r.status != Status::Ok) return r;
    ctx.runFrames(1);
    return Result::ok();
}

Result cmdSceneFile(Context& ctx) {
    if (ctx.args.size() != 1) return usage("scene-file PATH");
    std::filesystem::path file = ctx.args[0].text;
    if (file.is_relative()) file = ctx.scriptDir / file;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return Result::error("scene-file: no file " + file.string());
    std::string err;
    // Read and parsed once: the name registers the scene, the parsed document builds it.
    auto parsed = readSceneFile(file, err);
    if (!parsed) return Result::error("scene-file " + file.string() + ": " + err);
    SceneEntry entry;
    if (!parsed->sceneName.empty()) {
        // Registered for the rest of the run, in place of a project scene of that name.
        int index = ctx.world.scenes().add(parsed->sceneName, file);
        entry = *ctx.world.scenes().byIndex(index);
    } else {
        // A file without a name loads as it is, under its base name (not registered).
        entry.name = file.stem().string();
        entry.file = file;
    }
    if (!ctx.world.loadSceneNow(entry, err, parsed->build))
        return Result::error("scene-file " + file.string() + ": " + err);
    ctx.runFrames(1);
    return Result::ok();
}

// The most frames one `frames` or `run` line takes: a count beyond it would wrap.
constexpr long long kMaxFrames = std::numeric_limits<int>::max();

Result cmdFrames(Context& ctx) {
    if (ctx.args.size() != 1 || !ctx.args[0].json || !ctx.args[0].json->is_number_integer() ||
        (!ctx.args[0].json->is_number_unsigned() && ctx.args[0].json->get<long long>() < 0))
        return usage("frames N (a whole number, 0 or more)");
    if (ctx.args[0].json->is_number_unsigned() && ctx.args[0].json->get<unsigned long long>() > kMaxFrames)
        return Result::error("frames " + ctx.args[0].text + ": more than " + std::to_string(kMaxFrames) +
                             " frames at once");
    ctx.runFrames(ctx.args[0].json->get<int>());
    return Result::ok();
}

Result cmdRun(Context& ctx) {
    if (ctx.args.size() != 1 || !ctx.args[0].json || !ctx.args[0].json->is_number() ||
        ctx.args[0].json->get<double>() < 0)
        return usage("run SECONDS (0 or more)");
    const double frames = std::round(ctx.args[0].json->get<double>() * 60.0);
    if (!(frames <= double(kMaxFrames)))
        return Result::error("run " + ctx.args[0].text + ": more than " + std::to_string(kMaxFrames) +
                             " frames at once (" + std::to_string(kMaxFrames / 60) + " seconds)");
    ctx.runFrames(int(frames));
    return Result::ok();
}

Result cmdTime(Context& ctx) {
    if (!ctx.args.empty()) return usage("time");
    World& w = ctx.world;
    return Result::value({{"time", w.time()},
                          {"unscaledTime", w.unscaledTime()},
                          {"timeScale", w.timeScale()},
                          {"frame", w.frameCount()},
                          {"fixedSteps", w.fixedStepCount()}});
}

Result cmdTimescale(Context& ctx) {
    if (ctx.args.size() != 1 || !ctx.args[0].json || !ctx.args[0].json->is_number() ||
        ctx.args[0].json->get<double>() < 0)
        return usage("timescale X (0 or more)");
    ctx.world.setTimeScale(ctx.args[0].json->get<double>());
    return Result::ok();
}

} // namespace

void registerSceneCommands() {
    addBuiltins({
        {"scene", cmdScene},
        {"scene-file", cmdSceneFile},
        {"frames", cmdFrames},
        {"run", cmdRun},
        {"time", cmdTime},
        {"timescale", cmdTimescale},
    });
}

} // namespace engine::script
