#pragma once
// A stop volume: the locomotive entering sets the speed of the player's train (locomotive, then
// each wagon) to 0 once; the throttle loop sets it again at its next tick.
#include "engine/Reflect.h"

class StopTrain_Movement : public engine::Component {
    RR_COMPONENT(StopTrain_Movement, engine::Component)
public:
    engine::Ref<engine::GameObject> trainEngine; ///< the level controller's player, taken at start

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
};
