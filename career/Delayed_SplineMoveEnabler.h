#pragma once
// Enables the waypoint mover on its own object 20 s of game time after it starts.
#include "engine/Reflect.h"
#include "engine/Routine.h"

class Delayed_SplineMoveEnabler : public engine::Component {
    RR_COMPONENT(Delayed_SplineMoveEnabler, engine::Component)
public:
    void start() override;

private:
    engine::Routine enableLater();
};
