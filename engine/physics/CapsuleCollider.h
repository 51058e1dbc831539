#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A capsule along its object's y axis. `height` is the whole height, caps included; the radius
/// scales with the larger of the x and z scales, the height with the y scale.
class CapsuleCollider : public Collider {
    RR_COMPONENT(CapsuleCollider, Collider)
public:
    Vec3 center;
    float radius = 0.5f;
    float height = 2.0f;

protected:
    LocalShape localShape() const override { return {center, {}, radius, height}; }
    WorldShape computeShape() const override;
};

} // namespace engine
