// The phased sun: phase edges (strict comparisons), the dawn and dusk blends, fog through the
// phases, the turn about the pivot, and a sun without a light.
#include <gtest/gtest.h>

#include <cmath>

#include "support/TestWorld.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "environment/DayNightController1.h"

using engine::Color;
using Phase = DayNightController1::DayPhase;

namespace {

// Alpha is left out of the comparison, so a wrong alpha passes here; mix always gives 1 for it.
void expectColor(Color a, Color b, float tol = 1e-4f) {
    EXPECT_NEAR(a.r, b.r, tol);
    EXPECT_NEAR(a.g, b.g, tol);
    EXPECT_NEAR(a.b, b.b, tol);
}

// Does not clamp f, so callers must pass a factor already within 0 to 1 to match the controller's
// colours.
Color mix(Color a, Color b, float f) { return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, 1}; }

/// A sun with a light of intensity 2 at (10, 0, 0), a pivot at the origin, L = 4000.
struct Sun {
    // Owns the scene; c and light only point into it, so they must not be used after the fixture
    // is gone.
    TestWorld w;
    DayNightController1* c = nullptr;
    engine::Light* light = nullptr;
    // Only loads the scene and runs no frame, so each test decides when the controller starts. The
    // check is EXPECT because gtest's ASSERT macros cannot be used in a constructor.
    explicit Sun(Phase phase, float t, bool withLight = true) {
        // The trailing comma belongs to the light entry, so the component list stays valid JSON
        // when the light is left out.
        std::string lightJson = withLight ? R"({"type": "Light", "intensity": 2},)" : "";
        EXPECT_TRUE(w.loadJson(R"({"scene": "SunFixture", "objects": [
            {"name": "Pivot"},
            {"name": "Sun", "position": [10, 0, 0], "components": [)" + lightJson + R"(
                {"type": "DayNightController1", "dayCycleLength": 4000, "rotation": {"ref": "/Pivot"},
                 "currentPhase": )" + std::to_string(int(phase)) + R"(, "currentCycleTime": )" + std::to_string(t) +
                               R"(}]}]})"));
        c = w.component<DayNightController1>("/Sun");
        light = w.component<engine::Light>("/Sun");
    }
    engine::RenderSettings& rs() { return *w.world().service<engine::RenderSettings>(); }
};

TEST(DayNightController1, StartSplitsTheCycleIntoPhases) {
    // With L = 4000 a quarter is 1000 and half of that 500, which gives dawn 0 to 500, day 500 to
    // 2000, dusk 2000 to 2500 and night from 2500 to the wrap at 4000. The other tests take their
    // times from these edges.
    Sun s(Phase::Night, 100);
    s.w.frames(1);
    EXPECT_FLOAT_EQ(s.c->quarterDay, 1000);
    EXPECT_FLOAT_EQ(s.c->halfquarterDay, 500);
    EXPECT_FLOAT_EQ(s.c->dawnTime, 0);
    EXPECT_FLOAT_EQ(s.c->dayTime, 500);
    EXPECT_FLOAT_EQ(s.c->duskTime, 2000);
    EXPECT_FLOAT_EQ(s.c->nightTime, 2500);
    EXPECT_FLOAT_EQ(s.c->lightIntensity, 2);
}

TEST(DayNightController1, APhaseChangesOnlyOnceTPassesItsStart) {
    struct Case {
        Phase from;
        float t;
        Phase after;
    } cases[] = {
        {Phase::Night, 0, Phase::Night},      // t = 0 is not past the dawn start
        {Phase::Night, 0.01f, Phase::Dawn},   //
        {Phase::Night, 1000, Phase::Night},   // Dawn only begins before the day start
        {Phase::Dawn, 500, Phase::Dawn},      //
        {Phase::Dawn, 500.01f, Phase::Day},   //
        {Phase::Day, 2000, Phase::Day},       //
        {Phase::Day, 2000.01f, Phase::Dusk},  //
        {Phase::Dusk, 2500, Phase::Dusk},     //
        {Phase::Dusk, 2500.01f, Phase::Night} //
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << int(k.from) << " t " << k.t);
        // A new world for each case, since phase and clock both carry over between frames.
        Sun s(k.from, k.t);
        s.w.frames(1);
        EXPECT_EQ(s.c->currentPhase, k.after);
    }
}

TEST(DayNightController1, NightAtZeroWaitsAFrameThenDawnBegins) {
    Sun s(Phase::Night, 0);
    // The phase is judged on the time before the frame adds its own 1/60 s: the first frame sees
    // 0, the second about 0.0167, which is past the dawn start.
    s.w.frames(1);
    EXPECT_EQ(s.c->currentPhase, Phase::Night);
    s.w.frames(1);
    EXPECT_EQ(s.c->currentPhase, Phase::Dawn);
    EXPECT_TRUE(s.light->enabled());
}

TEST(DayNightController1, DawnHalfWayBlendsAmbientAndHalvesTheIntensity) {
    // 250 of the 500 long dawn gives a factor of 0.5, so the intensity is 2 * 0.5 = 1.
    Sun s(Phase::Dawn, 250);
    s.w.frames(1);
    expectColor(s.rs().ambientLight, mix(s.c->fullDark, s.c->fullLight, 0.5f));
    EXPECT_NEAR(s.light->intensity, 1.0f, 1e-4f);
    expectColor(s.rs().fogColor, mix(s.c->dawnDuskFog, s.c->dayFog, 0.5f));
}

TEST(DayNightController1, DuskFadesTheLightAndNightDisablesIt) {
    Sun s(Phase::Dusk, 2375); // three quarters through the dusk
    s.w.frames(1);
    expectColor(s.rs().ambientLight, mix(s.c->fullLight, s.c->fullDark, 0.75f));
    // The light fades as the ambient darkens: (2375 - 2000) / 500 = 0.75 is gone, leaving 2 * 0.25
    // = 0.5.
    EXPECT_NEAR(s.light->intensity, 0.5f, 1e-4f);
    // Moves the clock past the night start at 2500; a single frame must then change the phase and
    // also apply the night's light and ambient.
    s.c->currentCycleTime = 2600;
    s.w.frames(1);
    EXPECT_EQ(s.c->currentPhase, Phase::Night);
    EXPECT_FALSE(s.light->enabled());
    expectColor(s.rs().ambientLight, s.c->fullDark);
}

TEST(DayNightController1, IntensityFactorsAreNotClampedButColoursAre) {
    // Dusk held at t = 1000, before its start: d is negative.
    Sun d(Phase::Dusk, 1000);
    d.w.frames(1);
    EXPECT_EQ(d.c->currentPhase, Phase::Dusk);
    EXPECT_NEAR(d.light->intensity, 2.0f * (500 + 1000) / 500, 1e-3f); // factor 3, unclamped
    expectColor(d.rs().ambientLight, d.c->fullLight);                  // blend clamped at 0
}

TEST(DayNightController1, DayKeepsAnIntensitySetFromOutside) {
    Sun s(Phase::Day, 1000);
    // The controller reads the light's intensity when it starts, so the outside value is set only
    // after that frame.
    s.w.frames(1);
    s.light->intensity = 0.3f;
    s.w.frames(3);
    EXPECT_FLOAT_EQ(s.light->intensity, 0.3f);
}

TEST(DayNightController1, NightFogHoldsUntilTheNightStartThenBlendsToDawnDusk) {
    // Time 1000 is too late for dawn and too early for the night's own fog blend, so the plain
    // night colour must show.
    Sun s(Phase::Night, 1000);
    s.w.frames(1);
    expectColor(s.rs().fogColor, s.c->nightFog);
    // Night lasts 1500 from 2500 to 4000, so 3250 is (3250 - 2500) / 1500 = 0.5 of the way.
    s.c->currentCycleTime = 3250;
    s.w.frames(1);
    expectColor(s.rs().fogColor, mix(s.c->nightFog, s.c->dawnDuskFog, 0.5f));
    // One frame of 1/60 s carries this past 4000. The fog still comes from the time before the
    // wrap, about 0.99999 of the blend, and dawn has to wait for a later frame.
    s.c->currentCycleTime = 3999.99f;
    s.w.frames(1);
    expectColor(s.rs().fogColor, s.c->dawnDuskFog, 1e-3f);
    EXPECT_LT(s.c->currentCycleTime, 1.0f); // wrapped
    EXPECT_EQ(s.c->currentPhase, Phase::Night);
}

TEST(DayNightController1, TurnsAboutThePivotTowardsPlusY) {
    Sun s(Phase::Day, 1000);
    s.w.frames(60);
    // 60 frames of 1/60 s: 1 s of 4000 → 0.09 degrees about +z through the origin.
    const float a = 0.09f * 3.14159265f / 180.0f;
    engine::Vec3 p = s.w.find("/Sun")->position();
    // At this small angle x shrinks by only about 0.00001, less than the tolerance; the y check,
    // near 0.0157, is the one that proves the turn.
    EXPECT_NEAR(p.x, 10 * std::cos(a), 1e-4f);
    EXPECT_NEAR(p.y, 10 * std::sin(a), 1e-4f);
    EXPECT_GT(p.y, 0);
    const engine::Vec3 x = s.w.find("/Sun")->rotation() * engine::Vec3::right(); // turned with the position
    EXPECT_NEAR(x.x, std::cos(a), 1e-5f);
    EXPECT_NEAR(x.y, std::sin(a), 1e-5f);
    EXPECT_NEAR(s.c->currentCycleTime, 1001.0f, 1e-2f);
}

TEST(DayNightController1, WithoutALightTheCycleStillRuns) {
    Sun s(Phase::Night, 0.5f, false);
    s.w.frames(2);
    EXPECT_EQ(s.c->currentPhase, Phase::Dawn);
    EXPECT_FLOAT_EQ(s.c->lightIntensity, 0);
    // The first frame moves Night to Dawn at 0.5; the second sees 0.5 + 1/60, hence the factor.
    expectColor(s.rs().fogColor, mix(s.c->dawnDuskFog, s.c->dayFog, (0.5f + 1 / 60.0f) / 500));
}

TEST(DayNightController1, ConstructionDefaults) {
    // Built without a world or scene, so these are the values a scene gets when it leaves the
    // fields out.
    DayNightController1 c;
    EXPECT_FLOAT_EQ(c.dayCycleLength, 5000);
    EXPECT_EQ(c.currentPhase, Phase::Night);
    expectColor(c.dayFog, {180 / 255.0f, 208 / 255.0f, 209 / 255.0f, 1});
    expectColor(c.nightFog, {12 / 255.0f, 15 / 255.0f, 91 / 255.0f, 1});
}

} // namespace
