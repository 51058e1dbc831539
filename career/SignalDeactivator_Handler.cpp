/*
 * Hides one scene object when a collider tagged "Player" enters the volume; nothing here shows it
 * again, and an unset reference is skipped silently.
 */
#include "career/SignalDeactivator_Handler.h"

#include "engine/physics/Collider.h"

void SignalDeactivator_Handler::bind(engine::Binder<SignalDeactivator_Handler>& b) {
    b.field("signalToDeactivator", &SignalDeactivator_Handler::signalToDeactivator);
}
RR_REGISTER(SignalDeactivator_Handler)

void SignalDeactivator_Handler::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().compareTag("Player") && signalToDeactivator) signalToDeactivator->setActive(false);
}
