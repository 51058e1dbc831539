#pragma once
// The level's running mileage on the player's locomotive: distance moved per physics step
// times 0.05, shown on the level controller's mileage label.
#include "engine/Math.h"
#include "engine/Reflect.h"

class CalculateMileage : public engine::Component {
    RR_COMPONENT(CalculateMileage, engine::Component)
public:
    float mileageCalculated = 0;
    engine::Vec3 lastPosition;

    void start() override;
    void fixedUpdate() override;
};
