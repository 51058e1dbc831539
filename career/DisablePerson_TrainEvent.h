#pragma once
// A volume at the train's doors: a passenger (an object with a waypoint mover) entering it has
// boarded and is switched off.
#include "engine/Reflect.h"

class DisablePerson_TrainEvent : public engine::Component {
    RR_COMPONENT(DisablePerson_TrainEvent, engine::Component)
public:
    void onTriggerEnter(engine::Collider& other) override;
};
