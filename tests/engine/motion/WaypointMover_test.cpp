// The waypoint mover: arrival on time, the end, loops, moving points.
#include "MotionKit.h"

using namespace engine;
using namespace motiontest;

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
    EXPECT_TRUE(m->finished());
    EXPECT_EQ(completed, 1);
    w.runFrames(60);
    expectNear(go->position(), {10, 0, 10}, kTol);
    EXPECT_EQ(completed, 1);

    // Enabled again after finishing, it starts the path over.
    m->setEnabled(false);
    m->setEnabled(true);
    EXPECT_FALSE(m->finished());
    EXPECT_EQ(m->currentIndex(), 0);
    w.runFrames(60); // from where it stands back toward the first point
    expectNear(go->position(), {10, 0, 5}, kTol);
    w.runFrames(60);
    expectNear(go->position(), {10, 0, 0}, kTol);
    EXPECT_EQ(m->currentIndex(), 1);
}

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
    w.runFrames(2);
    expectNear(go->position(), {1.5f, 0, 0.5f}, kTol); // the leftover half metre goes on toward B
    w.runFrames(10);                                   // 12 m: past B (11.5 m) and on back toward A
    expectNear(go->position(), {1.5f, 0, 9.5f}, kTol);
    EXPECT_EQ(m->currentIndex(), 0);
    w.runFrames(10);
    EXPECT_FALSE(m->finished());
    EXPECT_EQ(m->currentIndex(), 1);

    // A point that moves moves the route; a destroyed one is skipped.
    b->setPosition({1.5f, 0, -100});
    w.destroy(a);
    w.runFrames(1);
    w.runFrames(30);
    EXPECT_LT(go->position().z, -10.0f);
}
