#pragma once
// A windmill's rotor: turns about its own x axis by 50 degrees per second of game time.
#include "engine/Reflect.h"

class windmill : public engine::Component {
    RR_COMPONENT(windmill, engine::Component)
public:
    void update() override;

private:
    // The turn of one frame, kept while the frame time stays the same (headless frames all last
    // as long): the same quaternion the turn would build anew each frame.
    double stepTime_ = -1;
    engine::Quat step_;
};
