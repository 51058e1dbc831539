#pragma once
// The truck's first move: the throttle prompt of level 1 goes once the truck is driven (the
// train's own first move does the same through its throttle slider, which a truck never shows).
#include "engine/Reflect.h"

class TruckSetOff : public engine::Component {
    RR_COMPONENT(TruckSetOff, engine::Component)
public:
    float moveSpeed = 0.5f; ///< metres per second that count as moving
    bool setOff = false;    ///< the truck has moved

    void fixedUpdate() override;
};
