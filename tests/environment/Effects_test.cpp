// The small ambient components: the simple sun, the headlight button, blinking boards, the
// windmill and the rotation log.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/Expect.h"
#include "support/TestWorld.h"
#include "engine/Log.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "environment/DayNightController.h"
#include "environment/getRotation.h"

namespace {

TEST(DayNightController, IntensityFactorOverTheDay) {
    struct Case {
        // The factor rises over 0.23 to 0.25 and falls over 0.73 to 0.75. Half way up, (0.24 -
        // 0.23) / 0.02 = 0.5; half way down, 1 - (0.74 - 0.73) / 0.02 = 0.5. The edges themselves
        // must give the full 0 or 1.
        float d, k;
    } cases[] = {{0.1f, 0}, {0.23f, 0}, {0.24f, 0.5f}, {0.25f, 1}, {0.5f, 1}, {0.73f, 1},
                 {0.74f, 0.5f}, {0.75f, 0}, {0.8f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        EXPECT_NEAR(DayNightController::intensityFactor(c.d), c.k, 1e-4f);
    }
}

TEST(DayNightController, FirstFrameFromTheDefaultRestartsTheDay) {
    TestWorld w;
    ASSERT_TRUE(w.loadJson(R"({"scene": "SimpleSun", "objects": [
        {"name": "Sun", "components": [{"type": "Light", "intensity": 1.5}]},
        {"name": "Cycle", "components": [{"type": "DayNightController", "sun": {"ref": "/Sun", "component": "Light"}}]}]})"));
    w.frames(1);
    auto* c = w.component<DayNightController>("/Cycle");
    // The starting intensity must be saved before the first frame writes 0 to the light; otherwise
    // the noon check below could not get 1.5 back.
    EXPECT_FLOAT_EQ(c->sunInitialIntensity, 1.5f);
    EXPECT_FLOAT_EQ(w.component<engine::Light>("/Sun")->intensity, 0);
    auto e = w.find("/Sun")->localEulerAngles();
    EXPECT_NEAR(e.x, 270, 1e-3f);
    EXPECT_NEAR(e.y, 170, 1e-3f);
    EXPECT_NEAR(e.z, 0, 1e-3f);
    EXPECT_FLOAT_EQ(c->currentTimeOfDay, 0); // exactly 0, not the remainder
    // Noon: one frame at d = 0.5 gives full light; time grows by frame / 120 s.
    c->currentTimeOfDay = 0.5f;
    w.frames(1);
    EXPECT_FLOAT_EQ(w.component<engine::Light>("/Sun")->intensity, 1.5f);
    EXPECT_NEAR(c->currentTimeOfDay, 0.5f + 1.0f / 60 / 120, 1e-6f);
}

// The flag, the picture and the beam agree at load: all are on. The button finds its pictures by
// reference, while the truck is tied to it only by the HeadLight tag.
const char* kHeadlights = R"({"scene": "Headlights", "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Button", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"},
            {"type": "Lightson", "_islights_On": true,
             "_lightsonimage": {"ref": "/Canvas/Button/On", "component": "Image"},
             "_lightsoffimage": {"ref": "/Canvas/Button/Off", "component": "Image"},
             "_Onoffbutton": {"ref": "/Canvas/Button", "component": "Button"}}],
         "children": [{"name": "On", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                      {"name": "Off", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]},
    {"name": "Truck", "tag": "HeadLight", "children": [{"name": "Beam", "active": true}]}]})";

TEST(Lightson, StartShowsOnPictureAndTwoPressesReturnToTheFirstState) {
    TestWorld w;
    ASSERT_TRUE(w.loadJson(kHeadlights));
    w.frames(1);
    // Reads the reference anew on each call, so the same lambda serves before and after a press.
    auto graphic = [&] { return w.getJson("/Canvas/Button", "Button.targetGraphic")["path"]; };
    EXPECT_EQ(graphic(), "/Canvas/Button/On"); // whatever _islights_On holds
    // The first press flips the flag from true to false, and the picture and the beam must follow
    // it; the second press brings all three back.
    w.call("/Canvas/Button", "Lightson.lights_onoff");
    EXPECT_EQ(graphic(), "/Canvas/Button/Off");
    EXPECT_FALSE(w.get<bool>("/Canvas/Button", "Lightson._islights_On"));
    EXPECT_FALSE(w.get<bool>("/Truck/Beam", "active"));
    w.call("/Canvas/Button", "Lightson.lights_onoff");
    EXPECT_EQ(graphic(), "/Canvas/Button/On");
    EXPECT_TRUE(w.get<bool>("/Canvas/Button", "Lightson._islights_On"));
    EXPECT_TRUE(w.get<bool>("/Truck/Beam", "active"));
}

TEST(Lightson, WithoutAHeadlightOnlyThePictureChanges) {
    TestWorld w;
    ASSERT_TRUE(w.loadJson(kHeadlights));
    // Retagged before the first frame, so neither the start nor the press can meet an object with
    // the HeadLight tag.
    w.set("/Truck", "tag", "Untagged");
    w.frames(1);
    w.call("/Canvas/Button", "Lightson.lights_onoff");
    EXPECT_EQ(w.getJson("/Canvas/Button", "Button.targetGraphic")["path"], "/Canvas/Button/Off");
    // The beam keeps the active state it was loaded with, though the press switched the picture to
    // off.
    EXPECT_TRUE(w.get<bool>("/Truck/Beam", "active"));
}

// C and D are loaded hidden, so seeing them after the first frame proves that the start shows the
// boards. D hangs on lightseffect1 alone, which must keep the same beat as lightseffect.
const char* kBoards = R"({"scene": "Boards", "objects": [
    {"name": "A"}, {"name": "B"}, {"name": "C", "active": false}, {"name": "D", "active": false},
    {"name": "Blink3", "components": [{"type": "lightseffect", "Boards": {"ref": "/A"}, "boards2": {"ref": "/B"},
                                       "boards3": {"ref": "/C"}}]},
    {"name": "Blink1", "components": [{"type": "lightseffect1", "Boards": {"ref": "/D"}}]},
    {"name": "Mill", "components": [{"type": "windmill"}]}]})";

TEST(lightseffect, BoardsBlinkEveryPointSixSecondsOfGameTime) {
    TestWorld w;
    ASSERT_TRUE(w.loadJson(kBoards));
    auto shown = [&](const char* p) { return w.get<bool>(p, "active"); };
    w.frames(1); // start: every board shown
    for (const char* p : {"/A", "/B", "/C", "/D"}) EXPECT_TRUE(shown(p)) << p;
    w.frames(35); // 0.6 s after the start frame
    EXPECT_TRUE(shown("/A"));
    // At 1/60 s a frame, 0.6 s is 36 frames: after 35 the boards have had about 0.583 s and still
    // show, and this frame completes the interval.
    w.frames(1);
    for (const char* p : {"/A", "/B", "/C", "/D"}) EXPECT_FALSE(shown(p)) << p;
    // A second full interval of 36 frames, which shows that the timer starts again after each
    // switch.
    w.frames(36);
    for (const char* p : {"/A", "/B", "/C", "/D"}) EXPECT_TRUE(shown(p)) << p;
}

TEST(lightseffect, TimeScaleZeroFreezesBoardsAndWindmill) {
    TestWorld w;
    ASSERT_TRUE(w.loadJson(kBoards));
    // One start frame and 39 more: past the switch at 36 and well short of the next at 72, so the
    // frozen state is not close to an edge.
    w.frames(40); // boards hidden, windmill turned
    const bool a = w.get<bool>("/A", "active");
    const engine::Quat q = w.find("/Mill")->rotation();
    w.world().setTimeScale(0);
    w.run(5);
    EXPECT_EQ(w.get<bool>("/A", "active"), a);
    EXPECT_LT(engine::angle(w.find("/Mill")->rotation(), q), 1e-4f);
}

TEST(windmill, TurnsAboutItsOwnXAxisFiftyDegreesASecond) {
    TestWorld w;
    ASSERT_TRUE(w.loadJson(R"({"scene": "Mill", "objects": [
        {"name": "Mill", "rotation": [0, 90, 0], "components": [{"type": "windmill"}]}]})"));
    // The start frame runs first, so the 30 frames measured below are all ordinary ones: 0.5 s *
    // 50 = 25 degrees.
    w.frames(1);
    const engine::Quat start = w.find("/Mill")->localRotation();
    w.frames(30); // 0.5 s
    const engine::Quat turned = w.find("/Mill")->localRotation();
    EXPECT_NEAR(engine::angle(start, turned), 25, 1e-2f);
    // The turn is about the object's own x (world −z after the 90° yaw), so its x axis stays put.
    expectNear(turned * engine::Vec3::right(), start * engine::Vec3::right());

    // Frames of changing length turn it by exactly what each frame's time asks.
    engine::Quat q = turned;
    // q is carried from frame to frame beside the windmill, so an error in one frame also shows in
    // the following ones.
    for (double dt : {0.02, 0.05, 0.05, 1.0 / 60}) {
        w.world().frame(dt);
        // Uses the delta the world reports rather than dt, so the expected step follows the time
        // components are given. A delta of 0.02 s asks for 1 degree.
        const float step = float(w.world().deltaTime()) * 50.0f;
        // Multiplying on the right turns about the object's own x; on the left it would be the
        // parent's x.
        q = (q * engine::Quat::euler({step, 0, 0})).normalized();
        const engine::Quat now = w.find("/Mill")->localRotation();
        // The comparison is exact, so the windmill must do the same float operations in the same
        // order, normalizing each frame. Changing its arithmetic can fail here even when the
        // rotation looks the same.
        EXPECT_TRUE(now.x == q.x && now.y == q.y && now.z == q.z && now.w == q.w) << dt;
    }
}

TEST(getRotation, LogsDegreeSignsAndTheWorldRotation) {
    TestWorld w;
    // The log buffer is shared by the whole process, so lines from earlier tests are dropped
    // before this scene logs its own.
    engine::logbuf::drain();
    ASSERT_TRUE(w.loadJson(R"({"scene": "Rot", "objects": [
        {"name": "Parent", "rotation": [0, 90, 0], "children": [{"name": "Child", "components": [{"type": "getRotation"}]}]}]})"));
    w.frames(1);
    std::string expected;
    for (int i = 0; i < 47; ++i) expected += "\u00B0";
    // A yaw of 90 degrees is the quaternion with y = sin 45 and w = cos 45, both 0.70711. The
    // child has no rotation of its own, so a local rotation would not give these numbers.
    expected += " : (0.00000, 0.70711, 0.00000, 0.70711)";
    auto lines = engine::logbuf::drain();
    // Looks for the line among the others, since loading and running may log more.
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
}

} // namespace
