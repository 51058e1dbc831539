#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A sphere; its radius is scaled by the largest absolute axis of the lossy scale.
class SphereCollider : public Collider {
    RR_COMPONENT(SphereCollider, Collider)
public:
    Vec3 center;
    float radius = 0.5f;

protected:
    LocalShape localShape() const override { return {center, {}, radius, 0}; }
    WorldShape computeShape() const override;
};

} // namespace engine
