#pragma once
// On the player's locomotive: entering a "Train_Collided_TriggerComplete" volume at the end of a
// wrong branch hides the driving buttons and brings the train to rest. No outcome is decided.
#include "engine/Reflect.h"

class WrongPath_CompleteEvent_Handler : public engine::Component {
    RR_COMPONENT(WrongPath_CompleteEvent_Handler, engine::Component)
public:
    void onTriggerEnter(engine::Collider& other) override;
};

namespace career {
/// Throttle slider and smoothed value to 0, speed 0 on the locomotive and each wagon.
void bringTrainToRest(engine::GameObject& locomotive);
} // namespace career
