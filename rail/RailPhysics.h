#pragma once
// The ray casts of the rail components, against the solid colliders of the world's physics.
#include "engine/Math.h"
#include "engine/World.h"

namespace Ostrel::Ferrawick {

struct RailRayHit {
    engine::GameObject* object = nullptr; ///< the object of the collider hit
    float distance = 0;
};

/// The nearest solid collider along the ray that is not on `self` or below it, so a car never
/// sees its own body, while other cars under the same parent (a level, a train group) still count.
/// False when nothing is hit (or the world has no physics).
bool railRaycast(engine::World& world, engine::Vec3 origin, engine::Vec3 dir, float maxDist,
                 const engine::GameObject* self, RailRayHit& hit);

} // namespace Ostrel::Ferrawick
