/*
 * Derives world bounds from shapes and ties a collider's place in the physics to its enabled
 * state. Joining looks up the world's Physics service, while leaving goes through the stored
 * physics_ pointer, so a collider that never joined has nothing to undo.
 */
#include "engine/physics/Collider.h"

#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Collider::bind(Binder<Collider>& b) { b.field("isTrigger", &Collider::isTrigger); }
RR_REGISTER(Collider)

Bounds WorldShape::bounds() const {
    switch (kind) {
    case Kind::Box:
    case Kind::Box2D: {
        Vec3 e;
        for (int i = 0; i < 3; ++i) {
            float h = i == 0 ? half.x : (i == 1 ? half.y : half.z);
            // Each axis adds its absolute components: a unit-half square turned 45 degrees about z
            // reaches 0.707 + 0.707 = 1.414 along x.
            e += Vec3{std::fabs(axis[i].x), std::fabs(axis[i].y), std::fabs(axis[i].z)} * h;
        }
        return {center - e, center + e};
    }
    case Kind::Sphere: {
        Vec3 r{radius, radius, radius};
        return {center - r, center + r};
    }
    case Kind::Capsule: {
        Vec3 r{radius, radius, radius};
        Vec3 lo{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::min(p0.z, p1.z)};
        Vec3 hi{std::max(p0.x, p1.x), std::max(p0.y, p1.y), std::max(p0.z, p1.z)};
        return {lo - r, hi + r};
    }
    }
    return {center, center};
}

Collider::~Collider() {
    // Normally gone already (onDisable); this covers teardown paths that skip callbacks.
    if (physics_) physics_->removeCollider(*this, false);
}

void Collider::onEnable() {
    if (auto* p = world().service<Physics>()) p->addCollider(*this);
}

void Collider::onDisable() {
    if (physics_) physics_->removeCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The walk starts at the collider's own object, so its own body wins over a parent's; inactive
    // or disabled bodies are passed over.
    for (const GameObject* g = &gameObject(); g; g = g->parent())
        for (auto& c : g->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

} // namespace engine
