#pragma once
// The level countdown: once per second of game time, while not held (`Stop`), the remaining time
// drops by one and is shown; in the last 30 seconds the label turns red with its warning
// animation; at zero, once the level controller has set the time, the level fails.
#include "engine/Reflect.h"
#include "engine/Routine.h"

namespace engine {
class Text;
} // namespace engine

class TimeScript : public engine::Component {
    RR_COMPONENT(TimeScript, engine::Component)
public:
    float minutes = 0;
    float seconds = 0;
    float temp = 0;
    engine::Ref<engine::Text> TimerText; ///< its object carries the warning animator
    float TimerVal = 0;                  ///< remaining seconds
    bool mm_ss = false;                  ///< "02:05" instead of "125"
    bool Stop = false;                   ///< the countdown is held
    bool initalized = false;             ///< TimerVal was set by the level controller
    float val = 1;

    void onEnable() override;
    void start() override;
    void update() override;

private:
    engine::Routine count();
};
