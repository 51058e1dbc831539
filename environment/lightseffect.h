#pragma once
// Blinking light boards: from the start, the three boards are shown for 0.6 s of game time,
// hidden for 0.6 s, and so on for ever.
#include "engine/Reflect.h"
#include "engine/Routine.h"

class lightseffect : public engine::Component {
    RR_COMPONENT(lightseffect, engine::Component)
public:
    engine::Ref<engine::GameObject> Boards;
    engine::Ref<engine::GameObject> boards2;
    engine::Ref<engine::GameObject> boards3;

    void start() override;

private:
    engine::Routine lightsblink();
    void showAll(bool on);
};
