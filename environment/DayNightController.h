#pragma once
// A simple sun cycle: each frame the sun's local rotation follows the time of day (one turn a
// day), its intensity fades out at night and back in at dawn, and the time of day advances.
#include "engine/Reflect.h"

namespace engine {
class Light;
}

class DayNightController : public engine::Component {
    RR_COMPONENT(DayNightController, engine::Component)
public:
    engine::Ref<engine::Light> sun;
    float secondsInFullDay = 120;
    float currentTimeOfDay = 1; ///< 0..1
    float timeMultiplier = 1;
    float sunInitialIntensity = 0; ///< the sun's intensity when the component starts

    void start() override;
    void update() override;

    /// The share of the initial intensity the sun has at time of day d.
    static float intensityFactor(float d);

private:
    void UpdateSun();
};
