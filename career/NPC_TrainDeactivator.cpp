/*
 * Deactivates, rather than destroys, an object tagged "trainVagon" when it enters, and ignores
 * other objects.
 */
#include "career/NPC_TrainDeactivator.h"

#include "engine/physics/Collider.h"

void NPC_TrainDeactivator::bind(engine::Binder<NPC_TrainDeactivator>&) {}
RR_REGISTER(NPC_TrainDeactivator)

void NPC_TrainDeactivator::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().compareTag("trainVagon")) other.gameObject().setActive(false);
}
