/*
 * Shows child 0 when a "Player" collider enters and hides it again from a routine that waits in
 * game time.
 */
#include "career/followcamera.h"

#include "engine/Log.h"
#include "engine/physics/Collider.h"

void followcamera::bind(engine::Binder<followcamera>&) {}
RR_REGISTER(followcamera)

void followcamera::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (engine::GameObject* cam = gameObject().child(0)) cam->setActive(true);
    engine::log("Triggered");
    startRoutine(followTrain());
}

engine::Routine followcamera::followTrain() {
    co_await engine::wait(5);
    // Looked up again rather than kept across the wait, so a child removed meanwhile is skipped.
    if (engine::GameObject* cam = gameObject().child(0)) cam->setActive(false);
}
