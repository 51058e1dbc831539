#include "rail/RailPhysics.h"

#include "engine/physics/Physics.h"

namespace Ostrel::Ferrawick {

bool railRaycast(engine::World& world, engine::Vec3 origin, engine::Vec3 dir, float maxDist,
                 const engine::GameObject* self, RailRayHit& hit) {
    auto* physics = world.service<engine::Physics>();
    if (!physics) return false;
    // Nearest first; the physics' own filter would skip the whole hierarchy of self's root.
    for (const engine::RaycastHit& h : physics->raycastAll(origin, dir, maxDist)) {
        engine::GameObject* g = h.gameObject();
        if (!g || (self && g->isChildOf(self))) continue;
        hit.object = g;
        hit.distance = h.distance;
        return true;
    }
    return false;
}

} // namespace Ostrel::Ferrawick
