// The game's conventions: y up, z forward, x right; Euler angles z, then x, then y.
#include <gtest/gtest.h>

#include "support/Expect.h"

#include "engine/Math.h"
#include "engine/World.h"

using namespace engine;

TEST(Math, EulerRotationsTurnTheAxesAsTheConventionSays) {
    struct Case {
        Vec3 euler, in, out;
    } cases[] = {
        {{0, 90, 0}, Vec3::forward(), Vec3::right()},    // yaw right: forward turns to +x
        {{90, 0, 0}, Vec3::forward(), Vec3::down()},     // pitch down: forward turns to −y
        {{0, 0, 90}, Vec3::right(), Vec3::up()},         // roll: right turns to +y
        {{90, 90, 0}, Vec3::up(), Vec3::right()},        // x first, then y
        {{0, 90, 90}, Vec3::right(), Vec3::up()},        // z first, then y leaves y alone
    };
    for (const Case& c : cases) expectNear(Quat::euler(c.euler) * c.in, c.out);
}

TEST(Math, EulerAnglesRoundTripInZeroTo360) {
    const Vec3 angles[] = {{10, 20, 30}, {350, 5, 0}, {45, 270, 300}, {0, 359.5f, 0}, {80, 0, 10}};
    for (Vec3 e : angles) {
        Vec3 back = Quat::euler(e).eulerAngles();
        expectNear(back, e, 1e-2f);
        for (float v : {back.x, back.y, back.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
    }
    // −90° of yaw reads as 270°.
    expectNear(Quat::euler(0, -90, 0).eulerAngles(), {0, 270, 0}, 1e-3f);
}

TEST(Math, LookRotationAndSlerp) {
    Quat q = Quat::lookRotation({1, 0, 1});
    expectNear(q * Vec3::forward(), Vec3{1, 0, 1}.normalized());
    expectNear(q * Vec3::up(), Vec3::up());
    EXPECT_NEAR(Quat::lookRotation({1, 0, 0}).eulerAngles().y, 90.0f, 1e-3f);
    Quat half = slerp(Quat::identity(), Quat::euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(half.eulerAngles().y, 45.0f, 1e-3f);
    EXPECT_EQ(slerp(Quat::identity(), Quat::euler(0, 90, 0), 2.0f), Quat::euler(0, 90, 0).normalized());
    expectNear(moveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    expectNear(moveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});  // never overshoots
}

TEST(Math, ChildPosesComposeWithTheirParents) {
    World w;
    GameObject* parent = w.createObject("Parent");
    GameObject* child = w.createObject("Child", parent);
    parent->setPosition({10, 0, 0});
    parent->setEulerAngles({0, 90, 0});
    parent->setLocalScale({2, 2, 2});
    child->setLocalPosition({0, 0, 1});
    expectNear(child->position(), {12, 0, 0});
    expectNear(child->forward(), Vec3::right());
    expectNear(parent->inverseTransformPoint(child->position()), {0, 0, 1});
    child->setParent(nullptr);  // world pose kept
    expectNear(child->position(), {12, 0, 0});
    expectNear(child->localScale(), {2, 2, 2});
}
