#include "rail/RailPhysics.h"

#include "engine/physics/Physics.h"

namespace Ostrel::Ferrawick {

bool railRaycast(engine::World& world, engine::Vec3 origin, engine::Vec3 dir, float maxDist,
                 const engine::GameObject* ignoreHierarchy, RailRayHit& hit) {
    auto* physics = world.service<engine::Physics>();
    if (!physics) return false;
    engine::RaycastHit h;
    if (!physics->raycast(origin, dir, maxDist, h, ignoreHierarchy) || !h.collider) return false;
    hit.object = &h.collider->gameObject();
    hit.distance = h.distance;
    return true;
}

} // namespace Ostrel::Ferrawick
