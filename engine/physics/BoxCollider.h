#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A box oriented by its object's rotation; `size` is in local units (scaled by the lossy scale).
class BoxCollider : public Collider {
    RR_COMPONENT(BoxCollider, Collider)
public:
    Vec3 center;
    Vec3 size{1, 1, 1};

protected:
    LocalShape localShape() const override { return {center, size, 0, 0}; }
    WorldShape computeShape() const override;
};

} // namespace engine
