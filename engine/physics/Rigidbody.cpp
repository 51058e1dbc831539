/*
 * Registers a body with the world's physics service while it is enabled and records what it is
 * asked to do. Moves, turns and forces are only stored here, while an impulse changes velocity at
 * once.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/World.h"
#include "engine/physics/Physics.h"

namespace engine {

void Rigidbody::bind(Binder<Rigidbody>& b) {
    b.field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity)
        .field("mass", &Rigidbody::mass)
        .field("velocity", &Rigidbody::velocity)
        .method("movePosition", &Rigidbody::movePosition)
        .method("moveRotation", &Rigidbody::moveRotation)
        .method("addForce", &Rigidbody::addForce)
        .method("addImpulse", &Rigidbody::addImpulse);
}
RR_REGISTER(Rigidbody)

Rigidbody::~Rigidbody() {
    if (physics_) physics_->removeBody(*this);
}

void Rigidbody::onEnable() {
    if (auto* p = world().service<Physics>()) p->addBody(*this);
}

void Rigidbody::onDisable() {
    if (physics_) physics_->removeBody(*this);
}

// A later call before physics runs replaces the target, unlike addForce, whose calls add up.
void Rigidbody::movePosition(Vec3 position) {
    hasMove_ = true;
    movePos_ = position;
}

void Rigidbody::moveRotation(Quat rotation) {
    hasTurn_ = true;
    moveRot_ = rotation.normalized();
}

void Rigidbody::addForce(Vec3 force) { force_ += force; }

void Rigidbody::addImpulse(Vec3 impulse) {
    if (isKinematic) return;
    // Zero or negative mass counts as 1: an impulse of 6 adds 3 at mass 2 but 6 at mass 0.
    velocity += impulse / (mass > 0 ? mass : 1.0f);
}

} // namespace engine
