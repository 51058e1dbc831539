#include "engine/physics/CapsuleCollider.h"

#include <cmath>

namespace engine {

void CapsuleCollider::bind(Binder<CapsuleCollider>& b) {
    b.field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height);
}
RR_REGISTER(CapsuleCollider)

WorldShape CapsuleCollider::computeShape() const {
    const GameObject& go = gameObject();
    WorldShape s;
    s.kind = WorldShape::Kind::Capsule;
    s.center = go.transformPoint(center);
    s.rotation = go.rotation();
    Vec3 sc = go.lossyScale();
    s.radius = std::fabs(radius) * std::max(std::fabs(sc.x), std::fabs(sc.z));
    // The straight part: the whole height less both caps (none when the capsule is a sphere).
    float halfStraight = std::max(0.0f, std::fabs(height * sc.y) * 0.5f - s.radius);
    Vec3 up = s.rotation * Vec3::up();
    s.p0 = s.center - up * halfStraight;
    s.p1 = s.center + up * halfStraight;
    return s;
}

} // namespace engine
