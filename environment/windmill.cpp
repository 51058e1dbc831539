/*
 * Turns its object each frame by a cached step.
 */
#include "environment/windmill.h"

#include "engine/World.h"

void windmill::bind(engine::Binder<windmill>&) {}
RR_REGISTER(windmill)

void windmill::update() {
    const double dt = world().deltaTime();
    if (dt != stepTime_) {
        stepTime_ = dt;
        step_ = engine::Quat::euler({float(dt) * 50.0f, 0, 0});
    }
    // As GameObject::rotate does.
    engine::GameObject& go = gameObject();
    // Multiplying on the right turns about the object's own axis, not the parent's.
    go.setLocalRotation(go.localRotation() * step_);
}
