#pragma once
// A windmill's rotor: turns about its own x axis by 50 degrees per second of game time.
#include "engine/Reflect.h"

class windmill : public engine::Component {
    RR_COMPONENT(windmill, engine::Component)
public:
    void update() override;
};
