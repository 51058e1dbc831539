// Motion: tweens (arrival, replacement, yoyo, destroyed targets), the waypoint mover, the
// arcade truck against physics solids, its follow camera and the UI particle burst.
#include <gtest/gtest.h>

#include "support/Expect.h"

#include <cmath>

#include "engine/World.h"
#include "engine/motion/CarControlPanel.h"
#include "engine/motion/CarController.h"
#include "engine/motion/CarFollowCamera.h"
#include "engine/motion/Tweens.h"
#include "engine/motion/UIParticleBurst.h"
#include "engine/motion/WaypointMover.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Input.h"

using namespace engine;

namespace {

// Motion settles to within a millimetre.
constexpr float kTol = 1e-3f;

// Steps a World by counted frames of 1/60 s and compares poses, flags and callback counts with
// values worked out by hand. MotionFixture gives each test a fresh World, and tweens() fetches
// that world's service on each call. Tweens are started through the service and advance as frames
// run, while movers, cars, cameras and bursts are components on objects. TruckFixture adds ground
// and a truck on top. Many checks stop one frame short of an arrival and then step once more, so a
// change in frame order or timing shows up here.
struct MotionFixture : ::testing::Test {
    World w;
    Tweens& tweens() { return *w.service<Tweens>(); }
};

} // namespace

// Tests the curve function alone, without a world. Curves are sampled in steps of 0.01, and the
// trace prints the enum's number to tell which one failed.
TEST(Ease, CurvesStartAtZeroEndAtOneAndOnlyBackOvershoots) {
    const Ease all[] = {Ease::Linear,   Ease::InQuad,     Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic,
                        Ease::OutCubic, Ease::InOutCubic, Ease::InSine,    Ease::OutSine,   Ease::InOutSine,
                        Ease::InBack,   Ease::OutBack,    Ease::InOutBack, Ease::OutBounce};
    for (Ease e : all) {
        SCOPED_TRACE(int(e));
        EXPECT_NEAR(ease(e, 0), 0.0f, 1e-5f);
        EXPECT_NEAR(ease(e, 1), 1.0f, 1e-5f);
        float lo = 0, hi = 1;
        for (int i = 0; i <= 100; ++i) {
            lo = std::min(lo, ease(e, i / 100.0f));
            hi = std::max(hi, ease(e, i / 100.0f));
        }
        // The three Back curves are the ones allowed outside 0 to 1; the 0.01 margin keeps
        // rounding from counting as overshoot.
        bool back = e == Ease::InBack || e == Ease::OutBack || e == Ease::InOutBack;
        EXPECT_EQ(lo < -0.01f || hi > 1.01f, back);
    }
    EXPECT_GT(ease(Ease::OutBack, 0.7f), 1.05f);
    EXPECT_NEAR(ease(Ease::InQuad, 0.5f), 0.25f, 1e-6f);
    EXPECT_NEAR(ease(Ease::OutCubic, 0.5f), 0.875f, 1e-6f);
}

// The duration is counted in world time, so the time scale changes how many frames a move takes
// but not the time it reports.
TEST_F(MotionFixture, MoveArrivesAfterItsDurationInScaledTime) {
    struct Case {
        double timeScale;
        int framesToArrive;
    };
    // Frames needed are 60 / scale: at 2.0 each frame advances 1/30 s, so one second takes 30.
    for (Case c : {Case{1.0, 60}, Case{0.5, 120}, Case{2.0, 30}}) {
        SCOPED_TRACE(c.timeScale);
        World world;
        world.setTimeScale(c.timeScale);
        // Moves the clock off zero, so a tween that measured from the world's start rather than
        // its own would arrive early.
        world.runFrames(5);
        GameObject* box = world.createObject("Box");
        box->setPosition({0, 1, 0});
        int done = 0;
        double doneAt = -1;
        world.service<Tweens>()->moveTo(*box, {10, 1, 0}, 1.0, Ease::Linear, [&] {
            ++done;
            doneAt = world.time();
        });
        double start = world.time();
        world.runFrames(c.framesToArrive / 2);
        expectNear(box->position(), {5, 1, 0}, kTol);
        // Stops one frame before the arrival: neither the end position nor the callback may come
        // yet.
        world.runFrames(c.framesToArrive / 2 - 1);
        EXPECT_LT(box->position().x, 10.0f);
        EXPECT_EQ(done, 0);
        world.runFrames(1);
        // Exact equality: the last step must land on the target itself, not on a rounded
        // interpolation.
        EXPECT_EQ(box->position(), (Vec3{10, 1, 0}));
        EXPECT_EQ(done, 1);
        EXPECT_NEAR(doneAt - start, 1.0, 1e-6);
        world.runFrames(30);
        // Half a second more shows that the callback fires once and the finished tween is gone.
        EXPECT_EQ(done, 1);
        EXPECT_EQ(world.service<Tweens>()->activeCount(), 0u);
    }
}

// Tweens on one object are replaced by kind: a new move takes over from the old move, while a
// scale pulse on the same object goes on.
TEST_F(MotionFixture, NewMoveReplacesTheOldOneFromWhereItIs) {
    GameObject* box = w.createObject("Box");
    int first = 0, second = 0;
    tweens().moveTo(*box, {10, 0, 0}, 1.0, Ease::Linear, [&] { ++first; });
    auto pulse = tweens().scaleYoyo(*box, {2, 2, 2}, 0.5);
    // Half of the first move, which leaves the box at (5, 0, 0) as the start of the second.
    w.runFrames(30);
    tweens().moveTo(*box, {5, 10, 0}, 1.0, Ease::Linear, [&] { ++second; });
    EXPECT_TRUE(tweens().isActive(pulse)); // a move leaves the scale alone
    w.runFrames(30);
    expectNear(box->position(), {5, 5, 0}, kTol); // halfway from (5,0,0)
    w.runFrames(30);
    EXPECT_EQ(box->position(), (Vec3{5, 10, 0}));
    // The replaced move never calls back, even though its full second has passed by now.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // Killing ends everything of the target without callbacks, or jumps to the end with them.
    tweens().moveTo(*box, {0, 0, 0}, 1.0, Ease::Linear, [&] { ++first; });
    // Two are ended: the move just started and the pulse, which is still running.
    EXPECT_EQ(tweens().kill(*box), 2);
    w.runFrames(60);
    EXPECT_EQ(box->position(), (Vec3{5, 10, 0}));
    EXPECT_EQ(first, 0);
    tweens().moveTo(*box, {0, 0, 0}, 1.0, Ease::Linear, [&] { ++first; });
    // With true the box jumps to the end and the callback has already run when kill returns. The
    // count is 1 because the pulse was ended above.
    EXPECT_EQ(tweens().kill(*box, true), 1);
    EXPECT_EQ(box->position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(first, 1);
}

// The duration given to scaleYoyo is one leg, not a whole cycle: 0.5 s up and 0.5 s down make 60
// frames.
TEST_F(MotionFixture, YoyoPulsesForeverAndAReplacementStartsFromRest) {
    GameObject* button = w.createObject("Button");
    tweens().scaleYoyo(*button, {2, 2, 2}, 0.5, Ease::Linear);
    // Frames are steps since the last row, so the rows look at frames 15, 30, 45, 60 and 75.
    const std::pair<int, float> expected[] = {{15, 1.5f}, {15, 2.0f}, {15, 1.5f}, {15, 1.0f}, {15, 1.5f}};
    for (auto [frames, scale] : expected) {
        w.runFrames(frames);
        EXPECT_NEAR(button->localScale().x, scale, 1e-3f);
    }
    // From 1.5 on the way up, ten cycles of 60 frames return to 1.5 and 15 more reach the top.
    w.runFrames(600 + 15); // back at the top after whole cycles plus one leg
    EXPECT_NEAR(button->localScale().y, 2.0f, 1e-3f);
    EXPECT_TRUE(tweens().isTweening(*button));

    // Mid-pulse, a new pulse starts from the resting scale, not from the swollen one.
    w.runFrames(10);
    // The scale is about 1.67 here, a third of the way down. The new leg takes 15 frames, and the
    // return to 1.0 below proves the old resting scale was kept.
    tweens().scaleYoyo(*button, {1.2f, 1.2f, 1.2f}, 0.25, Ease::Linear);
    w.runFrames(15);
    EXPECT_NEAR(button->localScale().x, 1.2f, 1e-3f);
    w.runFrames(15);
    EXPECT_NEAR(button->localScale().x, 1.0f, 1e-3f);
}

// Destroying an object must end its tweens without calling back, since the callbacks may refer to
// things that went with it.
TEST_F(MotionFixture, DestroyedTargetEndsItsTweensQuietly) {
    GameObject* box = w.createObject("Box");
    GameObject* other = w.createObject("Other");
    int done = 0;
    tweens().moveTo(*box, {10, 0, 0}, 1.0, Ease::OutBack, [&] { ++done; });
    // This tween only feeds a callback, but it is tied to the box and must end with it too.
    tweens().value(
        *box, 0, 1, 1.0, Ease::Linear, [&](float) {}, [&] { ++done; });
    tweens().moveTo(*other, {1, 0, 0}, 0.5, Ease::Linear, [&] { ++done; });
    // Puts all three under way before the box goes; the shortest needs 30 frames.
    w.runFrames(10);
    w.destroy(box);
    w.runFrames(60);
    EXPECT_EQ(done, 1); // only the other object's move
    EXPECT_EQ(tweens().activeCount(), 0u);
}

// Covers two things at once: a tween taken off scaled time, and a new tween started from inside
// another's completion callback.
TEST_F(MotionFixture, UnscaledTweenRunsWhileTheGameIsPausedAndCallbacksCanChain) {
    GameObject* panel = w.createObject("Panel");
    float alpha = 0;
    std::vector<std::string> order;
    auto id = tweens().value(
        *panel, 0, 1, 0.5, Ease::Linear, [&](float a) { alpha = a; },
        [&] {
            order.push_back("shown");
            // Adds a tween while the service is finishing one, so the service must cope with its
            // set of tweens changing during a callback.
            tweens().moveLocalTo(*panel, {0, 100, 0}, 0.5, Ease::Linear, [&] { order.push_back("moved"); });
        });
    // Set before the first frame runs; with the time scale at 0 the fade would otherwise stay at
    // its start.
    tweens().setUnscaled(id);
    w.setTimeScale(0);
    w.runFrames(15);
    EXPECT_NEAR(alpha, 0.5f, 1e-4f);
    w.runFrames(15);
    EXPECT_EQ(alpha, 1.0f);
    EXPECT_EQ(order, std::vector<std::string>{"shown"});
    w.runFrames(60); // the chained move is on scaled time: frozen
    EXPECT_EQ(panel->localPosition(), (Vec3{0, 0, 0}));
    w.setTimeScale(1);
    // The frozen half second is now played in full, so the move had used up none of its time
    // during the pause.
    w.runFrames(30);
    EXPECT_EQ(panel->localPosition(), (Vec3{0, 100, 0}));
    EXPECT_EQ(order, (std::vector<std::string>{"shown", "moved"}));
}

// Two legs of 10 m at 5 m/s take 120 frames each.
TEST_F(MotionFixture, WaypointMoverArrivesOnTimeAndStopsAtTheEnd) {
    GameObject* go = w.createObject("Van");
    w.beginBuild();
    auto* m = go->addComponent<WaypointMover>();
    m->positions = {{10, 0, 0}, {10, 0, 10}};
    m->speed = 5;
    m->rotateToFace = true;
    w.endBuild({go});
    int completed = 0;
    m->onPathComplete = [&] { ++completed; };

    // One frame short of the first point: the index still names the point being driven to.
    w.runFrames(119);
    EXPECT_LT(go->position().x, 10.0f);
    EXPECT_EQ(m->currentIndex(), 0);
    expectNear(go->forward(), {1, 0, 0}, kTol);
    w.runFrames(1);
    expectNear(go->position(), {10, 0, 0}, kTol);
    EXPECT_EQ(m->currentIndex(), 1);
    w.runFrames(120);
    expectNear(go->position(), {10, 0, 10}, kTol);
    expectNear(go->forward(), {0, 0, 1}, kTol);
    // Without looping, the end of the path sets finished and calls back once; later frames must
    // not repeat it.
    EXPECT_TRUE(m->finished());
    EXPECT_EQ(completed, 1);
    w.runFrames(60);
    expectNear(go->position(), {10, 0, 10}, kTol);
    EXPECT_EQ(completed, 1);

    // Enabled again after finishing, it starts the path over.
    m->setEnabled(false);
    m->setEnabled(true);
    // Enabling resets the progress at once, before any frame, but leaves the object where it
    // stands.
    EXPECT_FALSE(m->finished());
    EXPECT_EQ(m->currentIndex(), 0);
    w.runFrames(60); // from where it stands back toward the first point
    expectNear(go->position(), {10, 0, 5}, kTol);
    w.runFrames(60);
    expectNear(go->position(), {10, 0, 0}, kTol);
    EXPECT_EQ(m->currentIndex(), 1);
}

// At one metre a frame, points 1.5 m and 10 m apart fall between steps, so distance left over at a
// point must be spent on the next leg.
TEST_F(MotionFixture, WaypointMoverLoopsCarriesOverPointsAndFollowsMovingPoints) {
    GameObject* a = w.createObject("A");
    GameObject* b = w.createObject("B");
    a->setPosition({1.5f, 0, 0});
    b->setPosition({1.5f, 0, 10});
    GameObject* go = w.createObject("Tram");
    w.beginBuild();
    auto* m = go->addComponent<WaypointMover>();
    m->points = {a, b};
    m->speed = 60; // one metre a frame
    m->loop = true;
    m->setEnabled(false);
    w.endBuild({go});

    w.runFrames(10);
    EXPECT_EQ(go->position(), (Vec3{0, 0, 0})); // disabled: stays
    m->setEnabled(true);
    // Two metres: 1.5 to reach A and 0.5 toward B.
    w.runFrames(2);
    expectNear(go->position(), {1.5f, 0, 0.5f}, kTol); // the leftover half metre goes on toward B
    w.runFrames(10);                             // 12 m: past B (11.5 m) and on back toward A
    expectNear(go->position(), {1.5f, 0, 9.5f}, kTol);
    EXPECT_EQ(m->currentIndex(), 0);
    // 22 m in all: A is passed again at 21.5 m and the mover heads for B once more.
    w.runFrames(10);
    EXPECT_FALSE(m->finished());
    EXPECT_EQ(m->currentIndex(), 1);

    // A point that moves moves the route; a destroyed one is skipped.
    b->setPosition({1.5f, 0, -100});
    // A goes while B is the current goal, so the route must hold with a dead entry in its list.
    w.destroy(a);
    w.runFrames(1);
    w.runFrames(30);
    // 31 frames from z = 0.5 cover 31 m, to about -30; the loose bound leaves room for how the
    // change is picked up.
    EXPECT_LT(go->position().z, -10.0f);
}

namespace {
// Sets the scene for the driving tests, anew for each one. The ground is 1 m thick and centred at
// y = -0.5, so its top is y = 0, where the truck stands. It reaches 100 m to each side and 200 m
// ahead. At 8 m/s² the truck needs 2.5 s to reach its cap of 20 m/s.
struct TruckFixture : MotionFixture {
    GameObject* truck = nullptr;
    CarController* car = nullptr;
    void SetUp() override {
        GameObject* ground = w.createObject("Ground");
        ground->setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>()->size = {200, 1, 400};
        truck = w.createObject("Truck");
        // The truck's own collider must not stop it.
        truck->addComponent<BoxCollider>()->size = {2, 2, 5};
        car = truck->addComponent<CarController>();
        car->maxSpeed = 20;
        car->acceleration = 8;
    }
};
} // namespace

TEST_F(TruckFixture, AcceleratesToMaxSpeedAndBrakesToAStop) {
    car->setThrottle(1);
    w.runFrames(75); // 1.25 s at 8 m/s²
    // 8 · 1.25 = 10 m/s, half of the cap.
    EXPECT_NEAR(car->speed(), 10.0f, 0.2f);
    w.runFrames(120);
    EXPECT_FLOAT_EQ(car->speed(), 20.0f);
    w.runFrames(120);
    // Two more seconds of throttle must not push the speed past the cap.
    EXPECT_FLOAT_EQ(car->speed(), 20.0f);
    EXPECT_NEAR(truck->position().y, 0.0f, 1e-4f); // rides on the ground
    EXPECT_TRUE(car->grounded());
    expectNear(truck->forward(), {0, 0, 1}, kTol);

    car->setThrottle(0);
    car->setBrake(1);
    w.runFrames(60); // 20 m/s at 20 m/s²
    EXPECT_NEAR(car->speed(), 0.0f, 1e-4f);
    float z = truck->position().z;
    w.runFrames(30);
    EXPECT_EQ(truck->position().z, z);

    // Out-of-range inputs are clamped; steering turns only a moving truck.
    car->setSteer(3);
    EXPECT_EQ(car->steer, 1.0f);
    car->setBrake(0);
    // Half a second at full lock while standing still: the heading must not change.
    w.runFrames(30);
    EXPECT_NEAR(truck->eulerAngles().y, 0.0f, 1e-3f);
    car->setThrottle(1);
    w.runFrames(60);
    EXPECT_GT(truck->eulerAngles().y, 10.0f);
    EXPECT_LT(truck->eulerAngles().y, 90.0f);
}

TEST_F(TruckFixture, StopsAgainstAWallAndFallsWithoutGround) {
    GameObject* wall = w.createObject("Wall");
    wall->setPosition({0, 1, 40});
    wall->addComponent<BoxCollider>()->size = {10, 2, 1};
    car->setThrottle(1);
    // Long enough to hit the wall and then lean on it for several seconds with the throttle down.
    w.runFrames(600);
    EXPECT_EQ(car->speed(), 0.0f);
    EXPECT_TRUE(car->blocked());
    // The front bumper rests on the wall's face at z = 39.5.
    EXPECT_NEAR(truck->position().z, 39.5f - car->bumperDistance, 0.05f);
    float z = truck->position().z;
    w.runFrames(60);
    EXPECT_NEAR(truck->position().z, z, 1e-4f);

    // Backing away is free.
    car->setThrottle(-1);
    // The blocked state must not hold the truck when it drives the other way.
    w.runFrames(60);
    EXPECT_LT(car->speed(), 0.0f);
    EXPECT_LT(truck->position().z, z - 1.0f);

    // Off the edge of the ground it falls.
    car->stopNow();
    car->setThrottle(0);
    // At x = 150 the truck is 50 m past the side of the ground. Its reversing was ended first, so
    // the drop is measured from rest.
    truck->setPosition({150, 0, 0});
    w.runFrames(60);
    EXPECT_FALSE(car->grounded());
    EXPECT_NEAR(truck->position().y, -0.5f * 9.81f, 0.3f);
}

// Held keys set the same throttle, brake and steer fields as the pedals, and releasing a key must
// clear what it set.
TEST_F(TruckFixture, ArrowKeysDriveWhileHeldAndHandThePedalsBack) {
    car->useKeyboard = true;
    Input& in = *w.service<Input>();
    in.pushKeyDown("up");
    in.pushKeyDown("right");
    w.runFrames(60);
    EXPECT_EQ(car->throttle, 1.0f);
    EXPECT_EQ(car->steer, 1.0f);
    EXPECT_GT(car->speed(), 5.0f);
    EXPECT_GT(truck->eulerAngles().y, 1.0f);
    in.pushKeyUp("up");
    in.pushKeyUp("right");
    in.pushKeyDown("space");
    // From about 8 m/s, braking at 20 m/s² takes roughly 0.4 s, so a second is ample.
    w.runFrames(60);
    EXPECT_EQ(car->throttle, 0.0f);
    EXPECT_EQ(car->brake, 1.0f);
    EXPECT_NEAR(car->speed(), 0.0f, 1e-4f);
    in.pushKeyUp("space");
    w.runFrames(2);
    EXPECT_EQ(car->brake, 0.0f);
    // With no key held the on-screen pedals drive.
    car->setThrottle(0.5f);
    w.runFrames(30);
    // With the keyboard enabled but idle, the pedal's value must survive 30 frames.
    EXPECT_EQ(car->throttle, 0.5f);
    EXPECT_GT(car->speed(), 1.0f);
}

TEST_F(TruckFixture, WasdDrivesLikeTheArrows) {
    car->useKeyboard = true;
    Input& in = *w.service<Input>();
    in.pushKeyDown("w");
    in.pushKeyDown("a");
    w.runFrames(30);
    EXPECT_EQ(car->throttle, 1.0f);
    EXPECT_EQ(car->steer, -1.0f);
    in.pushKeyUp("w");
    in.pushKeyUp("a");
    in.pushKeyDown("s");
    in.pushKeyDown("d");
    // S gives a negative throttle, which is reverse, whereas the space bar works the brake.
    w.runFrames(2);
    EXPECT_EQ(car->throttle, -1.0f);
    EXPECT_EQ(car->steer, 1.0f);
}

TEST_F(TruckFixture, ControlPanelDrivesTheFollowCamerasTarget) {
    GameObject* panelObj = w.createObject("Panel");
    auto* panel = panelObj->addComponent<CarControlPanel>();
    panel->setThrottle(1); // no camera yet: nothing to drive, nothing happens
    EXPECT_EQ(car->throttle, 0.0f);
    GameObject* camObj = w.createObject("Camera");
    auto* cam = camObj->addComponent<CarFollowCamera>();
    panel->camera = cam;
    // The panel finds the car through the camera's target, so pointing the camera at another car
    // would redirect the pedals.
    cam->target = truck;
    panel->setThrottle(1);
    panel->setSteer(-0.5f);
    w.runFrames(30);
    // Half a second at 8 m/s² gives about 4 m/s.
    EXPECT_GT(car->speed(), 1.0f);
    EXPECT_EQ(car->steer, -0.5f);
    panel->setBrake(1);
    EXPECT_EQ(car->brake, 1.0f);
    panelObj->setActive(false); // the panel hidden: the pedals are let go
    // Hiding the panel must clear all three inputs with no frame in between, or the car would
    // drive on with nobody at the pedals.
    EXPECT_EQ(car->throttle, 0.0f);
    EXPECT_EQ(car->brake, 0.0f);
    EXPECT_EQ(car->steer, 0.0f);
}

TEST_F(MotionFixture, FollowCameraSitsBehindAndAboveAndSwingsAfterTheTarget) {
    GameObject* target = w.createObject("Truck");
    GameObject* camObj = w.createObject("Camera");
    auto* cam = camObj->addComponent<CarFollowCamera>();
    cam->target = target;
    cam->distance = 8;
    cam->height = 3;
    cam->lookAtHeight = 0;
    w.runFrames(1);
    // The target faces +z at the origin, so 8 m behind and 3 m up is (0, 3, -8).
    expectNear(camObj->position(), {0, 3, -8}, kTol);
    expectNear(camObj->forward(), Vec3{0, -3, 8}.normalized(), kTol);

    target->setEulerAngles({0, 90, 0}); // now faces +x: the camera swings round to -x
    w.runFrames(1);
    // After one frame the camera has left its old place but is still on its way round.
    EXPECT_GT(camObj->position().z, -8.0f);
    EXPECT_LT(camObj->position().x, 0.0f);
    w.runFrames(600);
    expectNear(camObj->position(), {-8, 3, 0}, 1e-2f);
}

// The burst starts when its object becomes active and runs on a clock that ignores the time scale.
TEST_F(MotionFixture, ParticleBurstPlaysOnEnableOnTheUiClockAndRestarts) {
    GameObject* go = w.createObject("Sparkle");
    // Switched off before the component is added, so that adding it does not start the burst.
    go->setActive(false);
    auto* burst = go->addComponent<UIParticleBurst>();
    burst->lifetime = 0.5f;
    burst->particleCount = 8;
    EXPECT_FALSE(burst->isPlaying());
    w.setTimeScale(0); // a paused game still sparkles
    go->setActive(true);
    EXPECT_TRUE(burst->isPlaying());
    w.runFrames(15);
    // 15 frames are 0.25 s, half of the lifetime, and the alpha below is half as well.
    EXPECT_NEAR(burst->time(), 0.25f, 1e-4f);
    auto p = burst->particle(3);
    EXPECT_NEAR(p.alpha, 0.5f, 1e-3f);
    EXPECT_GT(p.offset.length(), 0.0f);
    // The scatter is the same on every run.
    EXPECT_EQ(burst->particle(3).offset, p.offset);
    // Reaches the full 0.5 s, at which the burst ends and no particle is left alive.
    w.runFrames(15);
    EXPECT_FALSE(burst->isPlaying());
    EXPECT_EQ(burst->aliveCount(), 0);

    // Starts over without toggling the object: the clock is back at 0 and all 8 particles are
    // alive before a frame has run.
    burst->play();
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_EQ(burst->time(), 0.0f);
    EXPECT_EQ(burst->aliveCount(), 8);
}
