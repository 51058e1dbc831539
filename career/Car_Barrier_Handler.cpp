/*
 * Responds to the first collider tagged "Player" by setting a flag on the barrier animators and
 * then enabling the movers of the road vehicles. Each reference is optional, so a missing one
 * skips only its own part.
 */
#include "career/Car_Barrier_Handler.h"

#include "engine/anim/Animator.h"
#include "engine/motion/WaypointMover.h"
#include "engine/physics/Collider.h"

void Car_Barrier_Handler::bind(engine::Binder<Car_Barrier_Handler>& b) {
    b.field("anim1", &Car_Barrier_Handler::anim1)
        .field("anim2", &Car_Barrier_Handler::anim2)
        .field("carProps", &Car_Barrier_Handler::carProps)
        .field("once", &Car_Barrier_Handler::once);
}
RR_REGISTER(Car_Barrier_Handler)

void Car_Barrier_Handler::onTriggerEnter(engine::Collider& other) {
    // The flag is a bound field, so a scene that sets it true disables the trigger.
    if (once || !other.gameObject().compareTag("Player")) return;
    once = true;
    if (anim1) anim1->setBool("closeBarrier", true);
    if (anim2) anim2->setBool("closeBarrier", true);
    if (!carProps) return;
    for (engine::GameObject* car : carProps->children())
        if (auto* m = car->getComponent<engine::WaypointMover>()) m->setEnabled(true);
}
