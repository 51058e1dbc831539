#pragma once
// A single blinking light board: shown for 0.6 s of game time, hidden for 0.6 s, for ever.
#include "engine/Reflect.h"
#include "engine/Routine.h"

class lightseffect1 : public engine::Component {
    RR_COMPONENT(lightseffect1, engine::Component)
public:
    engine::Ref<engine::GameObject> Boards;

    void start() override;

private:
    engine::Routine lightsblink();
};
