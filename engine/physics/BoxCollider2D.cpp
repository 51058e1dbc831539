/*
 * Builds a world-space rectangle from the local offset and size, reducing the object's full
 * rotation to one angle in the x-y plane.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

namespace engine {

void BoxCollider2D::bind(Binder<BoxCollider2D>& b) {
    b.field("offset", &BoxCollider2D::offset).field("size", &BoxCollider2D::size);
}
RR_REGISTER(BoxCollider2D)

WorldShape BoxCollider2D::computeShape() const {
    const GameObject& go = gameObject();
    WorldShape s;
    s.kind = WorldShape::Kind::Box2D;
    s.center = go.transformPoint({offset.x, offset.y, 0});
    s.rotation = go.rotation();
    // Only the turn about z counts in the plane.
    Vec3 r = s.rotation * Vec3::right();
    // An x axis pointing along z leaves no direction in the plane, so the angle falls back to 0.
    float a = (std::fabs(r.x) + std::fabs(r.y) > 1e-6f) ? std::atan2(r.y, r.x) : 0.0f;
    s.axis[0] = {std::cos(a), std::sin(a), 0};
    s.axis[1] = {-std::sin(a), std::cos(a), 0};
    s.axis[2] = Vec3::forward();
    Vec3 sc = go.lossyScale();
    s.half = {std::fabs(sc.x * size.x) * 0.5f, std::fabs(sc.y * size.y) * 0.5f, 0};
    return s;
}

} // namespace engine
