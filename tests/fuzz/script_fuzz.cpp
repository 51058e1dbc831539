// The script runner: an input is a script, tokenized and run line by line through every
// command, on a fresh world with the project's content, an in-memory store and an empty data
// folder. Frames are capped per input so a long `frames` or `run` line costs no time.
#include "FuzzSupport.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "engine/script/Runner.h"

namespace {
constexpr int kFramesPerInput = 120;

/// The project's content, read once per process; each input's world gets a copy of its
/// registries (resources are shared, as the file cache shares them anyway).
engine::World& contentWorld() {
    static const auto world = [] {
        auto w = std::make_unique<engine::World>();
        engine::loadProjectContent(*w, std::filesystem::path(RAILRUN_SOURCE_DIR) / "content");
        return w;
    }();
    return *world;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::World& content = contentWorld();
    fuzz::quiet();
    engine::World world;
    world.contentFolder = content.contentFolder;
    world.resources() = content.resources();
    world.scenes() = content.scenes();
    world.setSceneBuilder([](engine::World& w, const engine::SceneEntry& e, std::string& err) {
        return engine::loadSceneFile(w, e.file, err);
    });
    world.dataFolder = fuzz::freshScratch();
    world.screenshotFolder = world.dataFolder;
    world.setStore(std::make_shared<engine::Store>());

    std::ostringstream out, err;
    engine::script::RunnerOptions opts;
    opts.out = &out;
    opts.err = &err;
    int budget = kFramesPerInput;
    opts.stepFrames = [&world, &budget](int n) {
        n = std::min(n, budget);
        budget -= n;
        world.runFrames(n);
    };
    engine::script::Runner runner(world, std::move(opts));
    runner.runSource(fuzz::text(data, size), world.dataFolder, "fuzz.rrs");
    engine::logbuf::drain();
    return 0;
}
