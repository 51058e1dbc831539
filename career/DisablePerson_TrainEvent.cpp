/*
 * Recognises what to switch off by its WaypointMover component, not by tag; other objects entering
 * the trigger are left alone.
 */
#include "career/DisablePerson_TrainEvent.h"

#include "engine/motion/WaypointMover.h"
#include "engine/physics/Collider.h"

void DisablePerson_TrainEvent::bind(engine::Binder<DisablePerson_TrainEvent>&) {}
RR_REGISTER(DisablePerson_TrainEvent)

void DisablePerson_TrainEvent::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& g = other.gameObject();
    if (g.getComponent<engine::WaypointMover>()) g.setActive(false);
}
