// The truck's follow camera.
#include "MotionKit.h"

using namespace engine;
using namespace motiontest;

// Checks where the camera stands relative to the target's heading. The first frame puts it exactly
// in place, while a later turn is eased.
TEST_F(MotionFixture, FollowCameraSitsBehindAndAboveAndSwingsAfterTheTarget) {
    GameObject* target = w.createObject("Truck");
    GameObject* camObj = w.createObject("Camera");
    auto* cam = camObj->addComponent<CarFollowCamera>();
    cam->target = target;
    cam->distance = 8;
    cam->height = 3;
    cam->lookAtHeight = 0;
    w.runFrames(1);
    expectNear(camObj->position(), {0, 3, -8}, kTol);
    expectNear(camObj->forward(), Vec3{0, -3, 8}.normalized(), kTol);

    target->setEulerAngles({0, 90, 0}); // now faces +x: the camera swings round to -x
    w.runFrames(1);
    EXPECT_GT(camObj->position().z, -8.0f);
    EXPECT_LT(camObj->position().x, 0.0f);
    // Ten seconds let the swing settle at 8 m behind a target facing +x.
    w.runFrames(600);
    expectNear(camObj->position(), {-8, 3, 0}, 1e-2f);
}
