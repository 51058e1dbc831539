#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A rectangle in the x-y plane (the editor grid). It turns with its object's rotation about z
/// and sits at its object's world z; it meets only other 2-D colliders and pointer presses.
class BoxCollider2D : public Collider {
    RR_COMPONENT(BoxCollider2D, Collider)
public:
    Vec2 offset;
    Vec2 size{1, 1};

    bool is2D() const override { return true; }

protected:
    LocalShape localShape() const override { return {{offset.x, offset.y, 0}, {size.x, size.y, 0}, 0, 0}; }
    WorldShape computeShape() const override;
};

} // namespace engine
