/*
 * Registers the sphere's centre and radius as reflected fields and turns them into a world-space
 * shape.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace engine {

void SphereCollider::bind(Binder<SphereCollider>& b) {
    b.field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);
}
RR_REGISTER(SphereCollider)

WorldShape SphereCollider::computeShape() const {
    const GameObject& go = gameObject();
    WorldShape s;
    s.kind = WorldShape::Kind::Sphere;
    s.center = go.transformPoint(center);
    s.rotation = go.rotation();
    Vec3 sc = go.lossyScale();
    // Absolute values keep the radius non-negative: 0.5 under scale (1, -3, 2) gives 1.5.
    s.radius = std::fabs(radius) * std::max({std::fabs(sc.x), std::fabs(sc.y), std::fabs(sc.z)});
    s.p0 = s.p1 = s.center;
    return s;
}

} // namespace engine
