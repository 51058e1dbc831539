#pragma once
// On the player's locomotive: entering a "Train_Collided_TriggerFail" volume hides the driving
// buttons, sets off an explosion, brings the train to rest and fails the level 2 s later.
#include "engine/Reflect.h"
#include "engine/Resource.h"
#include "engine/Routine.h"

class WrongPath_FailEvent_Handler : public engine::Component {
    RR_COMPONENT(WrongPath_FailEvent_Handler, engine::Component)
public:
    engine::TemplateRef explosionPrefab;
    engine::Ref<engine::GameObject> explosionSpawnPoint;

    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine failLater();
};
