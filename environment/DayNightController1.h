#pragma once
// The phased sun of a scene: an endless day of Night, Dawn, Day and Dusk. Each frame it changes
// the phase at most once, blends the ambient light and the sun's intensity at dawn and dusk,
// blends the fog colour through every phase and turns the sun about a pivot, one turn a cycle.
// It sits on the sun's object; without a Light there only the light steps are skipped.
#include "engine/Reflect.h"

namespace engine {
class Light;
}

class DayNightController1 : public engine::Component {
    RR_COMPONENT(DayNightController1, engine::Component)
public:
    enum class DayPhase { Night = 0, Dawn = 1, Day = 2, Dusk = 3 };

    engine::Ref<engine::GameObject> Train_lightsleft; ///< train lights, shown by train_lights
    float dayCycleLength = 5000;                      ///< seconds of one cycle (L)
    float currentCycleTime = 0;                       ///< t, 0 <= t < L
    engine::Ref<engine::GameObject> rotation;         ///< the pivot the sun turns about
    DayPhase currentPhase = DayPhase::Night;
    engine::Color fullLight{0.99215686f, 0.972549f, 0.8745098f, 1};
    engine::Color fullDark{0.1254902f, 0.10980392f, 0.18039216f, 1};
    engine::Color dawnDuskFog{0.52156866f, 0.4862745f, 0.4f, 1};
    engine::Color dayFog{0.7058824f, 0.8156863f, 0.81960785f, 1};
    engine::Color nightFog{0.047058824f, 0.05882353f, 0.35686275f, 1};

    // Set when the component starts (reflected read-only for scripts and the inspector).
    float quarterDay = 0, halfquarterDay = 0;
    float dawnTime = 0, dayTime = 0, duskTime = 0, nightTime = 0;
    float lightIntensity = 0;

    void SetNight();
    void SetDawn();
    void SetDay();
    void SetDusk();
    void train_lights();

    void start() override;
    void update() override;

private:
    engine::Light* light() const;
    void setAmbient(engine::Color c);
    void turnAboutPivot(float degrees);
};
