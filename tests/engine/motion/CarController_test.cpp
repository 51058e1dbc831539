// The arcade truck against physics solids, driven by its inputs and the keys.
#include "MotionKit.h"

using namespace engine;
using namespace motiontest;

// Drives the truck from TruckFixture by pedals, steering and keys, then reads back its speed, pose
// and contact flags. Frames last 1/60 s, so frame counts stand for times: 60 frames are one
// second. The fixture's cap of 20 m/s and acceleration of 8 m/s² give the expected figures. Inputs
// stay set until changed, so each phase of a test starts from the pedals the last one left.
TEST_F(TruckFixture, AcceleratesToMaxSpeedAndBrakesToAStop) {
    car->setThrottle(1);
    w.runFrames(75); // 1.25 s at 8 m/s²
    EXPECT_NEAR(car->speed(), 10.0f, 0.2f);
    w.runFrames(120);
    // The cap is reached after 20 / 8 = 2.5 s, or 150 frames; this is frame 195.
    EXPECT_FLOAT_EQ(car->speed(), 20.0f);
    w.runFrames(120);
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
    // Exact equality, so that even a tiny creep under the held brake fails.
    EXPECT_EQ(truck->position().z, z);

    // Out-of-range inputs are clamped; steering turns only a moving truck.
    car->setSteer(3);
    EXPECT_EQ(car->steer, 1.0f);
    car->setBrake(0);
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
    // Ten seconds at full throttle; the wall is reached in a little over three.
    w.runFrames(600);
    EXPECT_EQ(car->speed(), 0.0f);
    EXPECT_TRUE(car->blocked());
    // The front bumper rests on the wall's face at z = 39.5.
    EXPECT_NEAR(truck->position().z, 39.5f - car->bumperDistance, 0.05f);
    float z = truck->position().z;
    // The throttle is still down here, so the truck must neither push in nor jitter.
    w.runFrames(60);
    EXPECT_NEAR(truck->position().z, z, 1e-4f);

    // Backing away is free.
    car->setThrottle(-1);
    w.runFrames(60);
    EXPECT_LT(car->speed(), 0.0f);
    EXPECT_LT(truck->position().z, z - 1.0f);

    // Off the edge of the ground it falls.
    car->stopNow();
    car->setThrottle(0);
    // The ground is 200 m wide and centred on x = 0, so it ends at 100.
    truck->setPosition({150, 0, 0});
    w.runFrames(60);
    EXPECT_FALSE(car->grounded());
    // Free fall for one second is ½ · 9.81, about 4.9 m; the tolerance absorbs the frame stepping.
    EXPECT_NEAR(truck->position().y, -0.5f * 9.81f, 0.3f);
}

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
    w.runFrames(60);
    EXPECT_EQ(car->throttle, 0.0f);
    EXPECT_EQ(car->brake, 1.0f);
    EXPECT_NEAR(car->speed(), 0.0f, 1e-4f);
    in.pushKeyUp("space");
    w.runFrames(2);
    EXPECT_EQ(car->brake, 0.0f);
    // With no key held the on-screen pedals drive.
    car->setThrottle(0.5f);
    // The keyboard is still enabled: idle keys must not write zero over the pedal's 0.5.
    w.runFrames(30);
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
    // The opposite keys go down with no frame between, so the inputs swing from one end to the
    // other.
    w.runFrames(2);
    EXPECT_EQ(car->throttle, -1.0f);
    EXPECT_EQ(car->steer, 1.0f);
}

TEST_F(TruckFixture, AStandingTruckLeavesItsPoseAndWhatRidesOnItUntouched) {
    GameObject* load = w.createObject("Load", truck);
    load->setLocalPosition({0, 1.5f, -1});
    load->addComponent<BoxCollider>()->size = {1, 1, 1};
    // A few frames to settle before the versions are sampled.
    w.runFrames(5);
    const uint64_t riding = load->poseVersion(), truckPose = truck->poseVersion();
    w.runFrames(30);
    // A pose rewritten with equal values could still raise the version, which comparing positions
    // would not show.
    EXPECT_EQ(load->poseVersion(), riding);
    EXPECT_EQ(truck->poseVersion(), truckPose);
    car->setThrottle(1);
    w.runFrames(5);
    EXPECT_GT(load->poseVersion(), riding);
    EXPECT_GT(truck->position().z, 0.0f);
    // The offset can be added unrotated because the truck drives straight ahead.
    expectNear(load->position(), truck->position() + Vec3{0, 1.5f, -1}, kTol);
}
