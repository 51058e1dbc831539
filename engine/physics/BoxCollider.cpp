/*
 * Builds a world-space oriented box from the local centre and size, reading the object's position,
 * rotation and lossy scale afresh on each call.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

void BoxCollider::bind(Binder<BoxCollider>& b) {
    b.field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}
RR_REGISTER(BoxCollider)

WorldShape BoxCollider::computeShape() const {
    const GameObject& go = gameObject();
    WorldShape s;
    s.kind = WorldShape::Kind::Box;
    s.center = go.transformPoint(center);
    s.rotation = go.rotation();
    s.axis[0] = s.rotation * Vec3::right();
    s.axis[1] = s.rotation * Vec3::up();
    s.axis[2] = s.rotation * Vec3::forward();
    Vec3 sc = go.lossyScale();
    // Absolute values keep mirrored scales from giving negative extents: scale -2 with size 3
    // gives 3.
    s.half = Vec3{std::fabs(sc.x * size.x), std::fabs(sc.y * size.y), std::fabs(sc.z * size.z)} * 0.5f;
    return s;
}

} // namespace engine
