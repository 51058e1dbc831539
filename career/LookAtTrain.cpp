/*
 * Turns its object toward a target on each update; a "Player" object found at start replaces the
 * scene's target, which otherwise stays.
 */
#include "career/LookAtTrain.h"

#include "engine/World.h"

void LookAtTrain::bind(engine::Binder<LookAtTrain>& b) { b.field("target", &LookAtTrain::target); }
RR_REGISTER(LookAtTrain)

void LookAtTrain::start() {
    if (engine::GameObject* p = world().findWithTag("Player")) target = p;
}

void LookAtTrain::update() {
    if (target) gameObject().lookAt(target->position());
}
