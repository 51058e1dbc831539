/*
 * Finds scene objects by name and logs a miss under the caller's name; the caller still receives
 * null and has to skip the step itself.
 */
#include "cargo/CargoScene.h"

#include "engine/Log.h"

namespace cargo {

void reportMissing(const std::string& what, const std::string& who) {
    engine::logError(who + ": the scene has no " + what + "; that step is skipped");
}

engine::GameObject* named(engine::World& world, const std::string& name, const std::string& who) {
    engine::GameObject* g = world.find(name);
    if (!g) reportMissing("active object named \"" + name + "\"", who);
    return g;
}

} // namespace cargo
