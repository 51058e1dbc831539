// The look of the world: animator parameters, cameras (rays, the main camera) and the render
// settings' validation.
#include <gtest/gtest.h>

#include "support/Expect.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

using namespace engine;

namespace {

// Calls a method by name through callMethod, the way a script would. A failed call is recorded
// with its error text but does not stop the test, so the caller then gets a Value that may never
// have been filled.
Value call(Component& c, const char* method, std::vector<Value> args) {
    Value result;
    std::string err;
    EXPECT_TRUE(callMethod(c, method, args, result, err)) << err;
    return result;
}

} // namespace

TEST(Animator, TriggersCountEverySetAndResetOnlyDropsTheHeldOne) {
    World w;
    auto* anim = w.createObject("Barrier")->addComponent<Animator>();
    EXPECT_FALSE(anim->getBool("open")); // never set

    // This set goes through the by-name route and the next one is direct; both must add to the
    // same count, which gives horn its 2.
    call(*anim, "setTrigger", {"horn"});
    w.runFrames(30);
    anim->setTrigger("horn");
    // The reset clears the held trigger and leaves the count at 2, so a reader that compares
    // counts still sees that horn was set twice.
    anim->resetTrigger("horn");
    anim->setTrigger("flash");
    EXPECT_EQ(anim->triggerCounts, (std::map<std::string, int>{{"flash", 1}, {"horn", 2}}));
    EXPECT_FALSE(anim->isTriggerSet("horn"));
    // Consuming hands the trigger out once: the first call returns true and clears it, the second
    // finds nothing. The count stays at 1.
    EXPECT_TRUE(anim->consumeTrigger("flash"));
    EXPECT_FALSE(anim->consumeTrigger("flash"));
    EXPECT_EQ(anim->triggerCounts["flash"], 1);
    w.runFrames(6);
    // Frames last 1/60 s, so 6 frames are 0.1 s. The age runs from the second set (the first would
    // give 0.6), and the reset in between does not clear it.
    EXPECT_NEAR(anim->triggerAge("horn"), 0.1, 1e-9);
    // A negative age means the trigger was never set, which keeps it apart from 0, set just now.
    EXPECT_LT(anim->triggerAge("never"), 0.0);

    call(*anim, "setBool", {"open", true});
    EXPECT_TRUE(call(*anim, "getBool", {"open"}).as<bool>());
    anim->setBool("open", false);
    EXPECT_FALSE(anim->getBool("open"));

    // A bool's age counts from its last change; setting the same value again is no change.
    EXPECT_LT(anim->boolAge("walking"), 0.0);
    anim->setBool("walking", true);
    w.runFrames(30);
    anim->setBool("walking", true);
    w.runFrames(6);
    // 30 + 6 frames are 0.6 s since the first change to true. If the repeated set restarted the
    // age, this would read 0.1.
    EXPECT_NEAR(anim->boolAge("walking"), 0.6, 1e-9);
    anim->setBool("walking", false);
    EXPECT_NEAR(anim->boolAge("walking"), 0.0, 1e-9);

    // Scripts read the counts as a map and the played state by name.
    anim->play("BarrierUp");
    const FieldInfo* counts = anim->typeInfo().field("triggerCounts");
    // Fatal checks here, because the lines below would dereference a null field or read a Value of
    // the wrong kind.
    ASSERT_NE(counts, nullptr);
    const Value v = counts->get(anim);
    ASSERT_TRUE(v.is<Value::Record>());
    ASSERT_EQ(v.as<Value::Record>().size(), 2u);
    // The record keeps the map's key order, so flash is entry 0 and horn entry 1.
    EXPECT_EQ(v.as<Value::Record>()[1].first, "horn");
    EXPECT_EQ(v.as<Value::Record>()[1].second.as<int64_t>(), 2);
    EXPECT_EQ(anim->typeInfo().field("state")->get(anim).as<std::string>(), "BarrierUp");
    EXPECT_NEAR(anim->stateAge(), 0.0, 1e-9);
}

TEST(Camera, ScreenRaysFollowTheProjectionAndMapBackToTheSamePixel) {
    World w;
    GameObject* go = w.createObject("Cam");
    auto* cam = go->addComponent<Camera>();
    // W and H are floats, so aspect is about 1.78; with integers the division would give 1.
    const float W = 1280, H = 720, aspect = W / H;

    // Straight ahead from the centre, up/right at the edges by half the field of view.
    auto centre = cam->screenPointToRay(W / 2, H / 2, W, H);
    // Rays start on the near plane rather than at the camera's position, so an untouched camera at
    // the world origin gives z = nearClipPlane.
    expectNear(centre.origin, {0, 0, cam->nearClipPlane});
    expectNear(centre.direction, {0, 0, 1});
    auto top = cam->screenPointToRay(W / 2, H, W, H);
    // The field of view is vertical and 60 degrees by default: the top edge lies 30 degrees up, a
    // slope of about 0.577. The right edge multiplies that slope by the aspect, about 1.026.
    EXPECT_NEAR(top.direction.y / top.direction.z, std::tan(30.0f * kDeg2Rad), 1e-5f);
    auto right = cam->screenPointToRay(W, H / 2, W, H);
    EXPECT_NEAR(right.direction.x / right.direction.z, std::tan(30.0f * kDeg2Rad) * aspect, 1e-5f);
    EXPECT_LT(cam->screenPointToRay(0, 0, W, H).direction.x, 0.0f); // bottom-left looks left and down

    // Turned right a quarter (left-handed: +90° about y faces +x) and moved.
    go->setPosition({10, 2, -5});
    go->setEulerAngles({0, 90, 0});
    auto turned = cam->screenPointToRay(W / 2, H / 2, W, H);
    expectNear(turned.direction, {1, 0, 0});
    // The near plane offset turns with the camera, so it is now added to x instead of z.
    expectNear(turned.origin, {10 + cam->nearClipPlane, 2, -5});

    struct Case {
        bool ortho;
        float x, y;
    };
    // These cases run with the camera still turned and moved from above, so the round trip covers
    // the pose as well as the projection. The last one sits on the bottom edge of the screen.
    const Case cases[] = {{false, 100, 650}, {false, 1200, 30}, {true, 100, 650}, {true, 640, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ortho ? "ortho " : "perspective ") + std::to_string(c.x) + "," +
                     std::to_string(c.y));
        cam->orthographic = c.ortho;
        auto ray = cam->screenPointToRay(c.x, c.y, W, H);
        EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
        // Any point along the ray must project to the pixel the ray came from; 25 units out is far
        // enough for a wrong direction to show. A positive z says the point is in front of the
        // camera.
        Vec3 back = cam->worldToScreenPoint(ray.origin + ray.direction * 25.0f, W, H);
        EXPECT_NEAR(back.x, c.x, 1e-2f);
        EXPECT_NEAR(back.y, c.y, 1e-2f);
        EXPECT_GT(back.z, 0.0f);
    }
    // Orthographic rays are parallel to the view and spread by the size over the screen.
    cam->orthographic = true;
    // Back to the untouched pose, so the expected corner can be written in plain world axes.
    go->setRotation(Quat::identity());
    go->setPosition({0, 0, 0});
    auto corner = cam->screenPointToRay(W, H, W, H);
    expectNear(corner.direction, {0, 0, 1});
    // orthographicSize is half the visible height: the top right corner lies that far up and size
    // times aspect to the right.
    expectNear(corner.origin, {cam->orthographicSize * aspect, cam->orthographicSize, cam->nearClipPlane});
}

TEST(Camera, MainIsTheFirstEnabledCameraOnAnActiveTaggedObject) {
    World w;
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* untagged = w.createObject("Free");
    untagged->addComponent<Camera>();
    GameObject* off = w.createObject("Off");
    off->tag = "MainCamera";
    // Carries the tag on an active object but its component is disabled, so it must be passed over
    // although it was created before Real.
    off->addComponent<Camera>()->setEnabled(false);
    GameObject* hidden = w.createObject("Hidden");
    hidden->tag = "MainCamera";
    hidden->addComponent<Camera>();
    // Here the component stays enabled and the object is inactive, the other way to be passed
    // over.
    hidden->setActive(false);
    GameObject* real = w.createObject("Real");
    real->tag = "MainCamera";
    auto* cam = real->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);

    // Enabling the earlier camera changes the answer at once, so main() must not hold on to a
    // camera it found before.
    off->getComponent<Camera>()->setEnabled(true);
    EXPECT_EQ(Camera::main(), off->getComponent<Camera>());
}

TEST(RenderSettings, ValuesOutsideTheirRangeAreLoggedAndClamped) {
    World w;
    // The world has to exist first, since current() gives the settings of the world in use.
    RenderSettings& rs = *RenderSettings::current();
    struct Case {
        // Member pointers let one table drive three setter and getter pairs, each row giving the
        // input, the value kept and whether a line is logged.
        void (RenderSettings::*set)(int);
        int (RenderSettings::*get)() const;
        int given, kept;
        bool logged;
    };
    // Quality is held to 0..5 and vsync to 0..4. Anti-aliasing also drops in-between values to a
    // lower supported one, so 3 becomes 2, while 1 is accepted as it is and logs nothing.
    const Case cases[] = {
        {&RenderSettings::setQualityLevel, &RenderSettings::qualityLevel, 2, 2, false},
        {&RenderSettings::setQualityLevel, &RenderSettings::qualityLevel, 9, 5, true},
        {&RenderSettings::setQualityLevel, &RenderSettings::qualityLevel, -1, 0, true},
        {&RenderSettings::setAntiAliasing, &RenderSettings::antiAliasing, 4, 4, false},
        {&RenderSettings::setAntiAliasing, &RenderSettings::antiAliasing, 3, 2, true},
        {&RenderSettings::setAntiAliasing, &RenderSettings::antiAliasing, 16, 8, true},
        {&RenderSettings::setAntiAliasing, &RenderSettings::antiAliasing, 1, 1, false},
        {&RenderSettings::setAntiAliasing, &RenderSettings::antiAliasing, -1, 0, true},
        {&RenderSettings::setVSyncCount, &RenderSettings::vSyncCount, 0, 0, false},
        {&RenderSettings::setVSyncCount, &RenderSettings::vSyncCount, 7, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.given));
        // Empties the log first, so the count below holds just the lines of this one setter call.
        logbuf::drain();
        (rs.*c.set)(c.given);
        EXPECT_EQ((rs.*c.get)(), c.kept);
        EXPECT_EQ(logbuf::drain().size(), c.logged ? 1u : 0u);
    }

    // Static calls by name reach the settings of the world in use.
    const TypeInfo* t = types::find("RenderSettings");
    ASSERT_NE(t, nullptr);
    Value result;
    std::string err;
    std::vector<Value> args{Value(Color{0.1f, 0.2f, 0.3f, 1})};
    ASSERT_TRUE(callStatic(*t, "setAmbientLight", args, result, err)) << err;
    EXPECT_EQ(rs.ambientLight, (Color{0.1f, 0.2f, 0.3f, 1}));
    // A static field has no instance, hence the null. Comparing with rs shows that the reflected
    // read and the reference taken at the start reach the same settings.
    EXPECT_EQ(t->staticField("qualityLevel")->get(nullptr).as<int64_t>(), rs.qualityLevel());
}

TEST(Renderers, SceneFieldsAreReflectedUnderTheirNames) {
    // Scene files and scripts write these names; a rename would break every scene silently.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"MeshRenderer", {"enabled", "mesh", "color", "texture"}},
        {"SpriteRenderer", {"enabled", "sprite", "color"}},
        {"Camera", {"enabled", "orthographic", "orthographicSize", "fieldOfView", "depth", "clearFlags"}},
        {"Light", {"enabled", "lightType", "intensity", "color", "range"}},
        {"Animator", {"enabled", "bools", "triggerCounts", "state"}},
        {"AudioSource", {"enabled", "clip", "volume", "loop", "isPlaying", "playOnAwake"}},
    };
    for (const auto& [type, fields] : expected) {
        const TypeInfo* t = types::find(type);
        // Stops the test at an unknown type, as the field loop would dereference the null.
        ASSERT_NE(t, nullptr) << type;
        for (const auto& f : fields) EXPECT_NE(t->field(f), nullptr) << type << "." << f;
    }
    // A mesh name can mean a built-in shape; other names, such as a model's, must not be taken for
    // one.
    EXPECT_TRUE(MeshRenderer::isPrimitive("cylinder"));
    EXPECT_FALSE(MeshRenderer::isPrimitive("Locomotive"));
}
