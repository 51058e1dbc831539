/*
 * Turns a light once per day and scales its intensity by a curve of the time of day. start saves
 * the light's intensity as the full value, which update multiplies by the curve's factor each
 * frame, so start has to come first.
 */
#include "environment/DayNightController.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/render/Light.h"

void DayNightController::bind(engine::Binder<DayNightController>& b) {
    using C = DayNightController;
    b.field("sun", &C::sun)
        .field("secondsInFullDay", &C::secondsInFullDay)
        .field("currentTimeOfDay", &C::currentTimeOfDay)
        .field("timeMultiplier", &C::timeMultiplier)
        .property<float>("sunInitialIntensity", [](const C& c) { return c.sunInitialIntensity; });
}
RR_REGISTER(DayNightController)

float DayNightController::intensityFactor(float d) {
    if (d <= 0.23f || d >= 0.75f) return 0;
    // The ramps last 0.02 of a day: 0.24 gives 0.01 * 50 = 0.5, and in the evening 0.74 gives 0.01
    // * -50 + 1 = 0.5.
    if (d <= 0.25f) return std::clamp((d - 0.23f) * 50.0f, 0.0f, 1.0f);
    if (d < 0.73f) return 1;
    return std::clamp((d - 0.73f) * -50.0f + 1.0f, 0.0f, 1.0f);
}

void DayNightController::start() {
    if (engine::Light* l = sun.get()) sunInitialIntensity = l->intensity;
}

void DayNightController::UpdateSun() {
    engine::Light* l = sun.get();
    if (!l) return;
    const float d = currentTimeOfDay;
    l->gameObject().setLocalRotation(engine::Quat::euler(d * 360.0f - 90.0f, 170.0f, 0.0f));
    l->intensity = intensityFactor(d) * sunInitialIntensity;
}

void DayNightController::update() {
    UpdateSun();
    // A zero day length stops the clock and avoids the division; the sun is still placed.
    if (secondsInFullDay == 0) return;
    currentTimeOfDay += float(world().deltaTime()) / secondsInFullDay * timeMultiplier;
    // A new day starts from 0, not from the remainder.
    if (currentTimeOfDay >= 1) currentTimeOfDay = 0;
}
