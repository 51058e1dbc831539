#pragma once
// The driver's controls: the throttle slider, the brake button and the steering control. A slow
// control loop moves a smoothed throttle value toward the slider in steps and sets the
// locomotive's speed from it; the loop's interval shrinks from 2 s toward `minDelayLimit`.
#include "engine/Reflect.h"
#include "engine/Routine.h"

namespace engine {
class Slider;
class Scrollbar;
} // namespace engine

class TutorailHandlerScript;

class HUD : public engine::Component {
    RR_COMPONENT(HUD, engine::Component)
public:
    engine::Ref<engine::Slider> accel_Slider;        ///< throttle, 0..1
    engine::Ref<engine::Scrollbar> leftRight_scroll; ///< steering; 0.5 is centre
    engine::Ref<engine::GameObject> player;          ///< taken from the level controller 2 s after start
    bool applyBrakesDown = false;
    bool slowlyIncreaseSound = false;
    float currentVal = 0, perviousVal = 0;
    engine::Ref<TutorailHandlerScript> TutorialHandler;
    float lastVal = 0;
    bool isIncrease = false, isDecrease = false;
    float delayTimeForSpeed = 2; ///< seconds between two ticks of the control loop
    float minDelayLimit = 1;
    float slidingVal2 = 0; ///< the smoothed throttle value
    float slidingIncreaingDecresingFactor = 0.1f;
    float slidingIncreaingDecresingFactorForBreak = 0.025f;

    void start() override;
    void fixedUpdate() override;

    void applyBrakes_Down();
    void applyBrakes_Up();
    void scrollBar_Up();
    /// Starts the control loop.
    void delayedSound_Increase();

    /// One tick of the control loop, after its wait.
    void controlTick();

private:
    engine::Routine startAfterDelay();
    engine::Routine controlLoop();
    engine::Routine whistle();
};
