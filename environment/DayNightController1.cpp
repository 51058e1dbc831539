/*
 * Drives a four-phase day from one clock, currentCycleTime. start derives the phase boundaries
 * from dayCycleLength and saves the light's intensity; update then changes the phase if due,
 * blends light and fog for the phase now current, turns the object and advances the clock last.
 * The Set methods are also callable by name and change the phase without touching the clock. The
 * boundaries are computed in start alone, so a later change of dayCycleLength alters the wrap and
 * the turning speed but not the phases.
 */
#include "environment/DayNightController1.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

void DayNightController1::bind(engine::Binder<DayNightController1>& b) {
    using C = DayNightController1;
    b.field("Train_lightsleft", &C::Train_lightsleft)
        .field("dayCycleLength", &C::dayCycleLength)
        .field("currentCycleTime", &C::currentCycleTime)
        .field("rotation", &C::rotation)
        .field("currentPhase", &C::currentPhase)
        .field("fullLight", &C::fullLight)
        .field("fullDark", &C::fullDark)
        .field("dawnDuskFog", &C::dawnDuskFog)
        .field("dayFog", &C::dayFog)
        .field("nightFog", &C::nightFog)
        .property<float>("quarterDay", [](const C& c) { return c.quarterDay; })
        .property<float>("halfquarterDay", [](const C& c) { return c.halfquarterDay; })
        .property<float>("dawnTime", [](const C& c) { return c.dawnTime; })
        .property<float>("dayTime", [](const C& c) { return c.dayTime; })
        .property<float>("duskTime", [](const C& c) { return c.duskTime; })
        .property<float>("nightTime", [](const C& c) { return c.nightTime; })
        .property<float>("lightIntensity", [](const C& c) { return c.lightIntensity; })
        .method("SetNight", &C::SetNight)
        .method("SetDawn", &C::SetDawn)
        .method("SetDay", &C::SetDay)
        .method("SetDusk", &C::SetDusk)
        .method("train_lights", &C::train_lights);
}
RR_REGISTER(DayNightController1)

namespace {
engine::Color blend(engine::Color a, engine::Color b, float f) {
    return {engine::lerpf(a.r, b.r, f), engine::lerpf(a.g, b.g, f), engine::lerpf(a.b, b.b, f),
            engine::lerpf(a.a, b.a, f)};
}
} // namespace

engine::Light* DayNightController1::light() const { return getComponent<engine::Light>(); }

void DayNightController1::setAmbient(engine::Color c) {
    if (auto* rs = world().service<engine::RenderSettings>()) rs->ambientLight = c;
}

// Switches the light component off instead of dimming it, so SetDawn has to switch it on again.
void DayNightController1::SetNight() {
    setAmbient(fullDark);
    if (auto* l = light()) l->setEnabled(false);
    currentPhase = DayPhase::Night;
}

// Leaves ambient and intensity alone: when update makes this change, its Dawn branch sets both in
// the same frame.
void DayNightController1::SetDawn() {
    if (auto* l = light()) l->setEnabled(true);
    currentPhase = DayPhase::Dawn;
}

// Sets the end values outright, because the last dawn frame falls at or before dayTime and can
// leave the blend a little short of full.
void DayNightController1::SetDay() {
    setAmbient(fullLight);
    if (auto* l = light()) l->intensity = lightIntensity;
    currentPhase = DayPhase::Day;
}

void DayNightController1::SetDusk() { currentPhase = DayPhase::Dusk; }

void DayNightController1::train_lights() {
    if (engine::GameObject* g = Train_lightsleft.get()) g->setActive(true);
}

void DayNightController1::start() {
    const float L = dayCycleLength;
    // For L = 5000 the quarter is 1250 and the eighth 625, so dawn starts at 0, day at 625, dusk
    // at 625 + 1250 + 625 = 2500 and night at 3125. Dawn and dusk last 625 each, day and night
    // 1875 each.
    quarterDay = L * 0.25f;
    halfquarterDay = L * 0.125f;
    dawnTime = 0;
    dayTime = dawnTime + halfquarterDay;
    duskTime = dayTime + quarterDay + halfquarterDay;
    nightTime = duskTime + halfquarterDay;
    // This is the peak that SetDay restores and that dawn and dusk scale, so it has to be read
    // before update changes the intensity.
    if (auto* l = light()) lightIntensity = l->intensity;
    if (!rotation)
        engine::log("DayNightController1 on " + gameObject().path() + ": no pivot in 'rotation'; the sun does not turn");
}

void DayNightController1::turnAboutPivot(float degrees) {
    engine::GameObject* pivot = rotation.get();
    if (!pivot) return;
    engine::GameObject& go = gameObject();
    const engine::Quat turn = engine::Quat::angleAxis(degrees, engine::Vec3::forward());
    const engine::Vec3 c = pivot->position();
    // The offset from the pivot is turned, which keeps the distance to it. The rotation takes the
    // same turn, so the object's facing swings round along with its place.
    go.setPosition(c + turn * (go.position() - c));
    go.setRotation(turn * go.rotation());
}

void DayNightController1::update() {
    const float dt = float(world().deltaTime());
    const float t = currentCycleTime;

    // At most one phase change; a t equal to a phase start stays in the old phase.
    if (t > nightTime && currentPhase == DayPhase::Dusk) SetNight();
    else if (t > duskTime && currentPhase == DayPhase::Day) SetDusk();
    else if (t > dayTime && currentPhase == DayPhase::Dawn) SetDay();
    else if (t > dawnTime && t < dayTime && currentPhase == DayPhase::Night) SetDawn();

    // Daylight: ambient and intensity blend only at dawn and dusk; the factors are not clamped.
    auto* rs = world().service<engine::RenderSettings>();
    if (currentPhase == DayPhase::Dawn) {
        // With L = 5000, t = 312.5 gives f = 0.5: ambient midway between the two colours and half
        // the saved intensity.
        const float f = (t - dawnTime) / halfquarterDay;
        if (rs) rs->ambientLight = blend(fullDark, fullLight, f);
        if (auto* l = light()) l->intensity = lightIntensity * f;
    } else if (currentPhase == DayPhase::Dusk) {
        const float d = t - duskTime;
        if (rs) rs->ambientLight = blend(fullLight, fullDark, d / halfquarterDay);
        // The mirror of dawn: with L = 5000, t = 2656.25 gives d = 156.25, and (625 - 156.25) /
        // 625 leaves 0.75 of the intensity.
        if (auto* l = light()) l->intensity = lightIntensity * (halfquarterDay - d) / halfquarterDay;
    }
    if (dayCycleLength != 0) turnAboutPivot(dt / dayCycleLength * 360.0f);

    // Fog through every phase.
    if (rs) {
        switch (currentPhase) {
        case DayPhase::Night:
            // Night lasts quarterDay + halfquarterDay, so the fog reaches dawnDuskFog as the cycle
            // ends, the colour from which Dawn goes on.
            rs->fogColor = blend(nightFog, dawnDuskFog, (t - nightTime) / (quarterDay + halfquarterDay));
            break;
        case DayPhase::Dawn: rs->fogColor = blend(dawnDuskFog, dayFog, (t - dawnTime) / halfquarterDay); break;
        case DayPhase::Day:
            rs->fogColor = blend(dayFog, dawnDuskFog, (t - dayTime) / (quarterDay + halfquarterDay));
            break;
        case DayPhase::Dusk: rs->fogColor = blend(dawnDuskFog, nightFog, (t - duskTime) / halfquarterDay); break;
        }
    }

    // Advanced last, so the whole frame works with one t. fmod keeps the overshoot: with L = 5000,
    // t = 4999.5 and dt = 1 give 0.5.
    if (dayCycleLength > 0) currentCycleTime = std::fmod(t + dt, dayCycleLength);
}
