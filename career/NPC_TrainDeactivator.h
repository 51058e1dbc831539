#pragma once
// A volume at the end of another train's run: every car (tag "trainVagon") entering it is
// switched off.
#include "engine/Reflect.h"

class NPC_TrainDeactivator : public engine::Component {
    RR_COMPONENT(NPC_TrainDeactivator, engine::Component)
public:
    void onTriggerEnter(engine::Collider& other) override;
};
