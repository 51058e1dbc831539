// The scene loader: an input is a scene file's text, parsed and built as the scene of a world,
// which then runs one frame (so the built components wake and step once). The world is made
// once per process and emptied before each input, objects kept across loads included: making
// a world costs more than most builds, and the game changes scenes in one world the same way.
#include "FuzzSupport.h"

#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"

namespace {
engine::World& sharedWorld() {
    static engine::World* world = new engine::World; // never destroyed: components may outlive exit order
    return *world;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    engine::World& world = sharedWorld();
    while (!world.roots().empty()) world.destroyImmediate(world.roots().back());
    world.dataFolder = fuzz::freshScratch();
    const std::string text = fuzz::text(data, size);
    const engine::SceneEntry entry{-1, "Fuzz", world.dataFolder / "fuzz.json"};
    std::string err;
    // Relative "file" resources are looked up in the empty scratch folder.
    const bool built =
        world.loadSceneNow(entry, err, [&text](engine::World& w, const engine::SceneEntry&, std::string& e) {
            return engine::loadSceneJson(w, text, "fuzz.json", e, nullptr, w.dataFolder);
        });
    if (built) world.frame(engine::World::kHeadlessFrame);
    engine::logbuf::drain();
    return 0;
}
