#pragma once
// A camera that keeps turning to face the player's locomotive (or the target the scene set).
#include "engine/Reflect.h"

class LookAtTrain : public engine::Component {
    RR_COMPONENT(LookAtTrain, engine::Component)
public:
    engine::Ref<engine::GameObject> target;

    void start() override;
    void update() override;
};
