// Tweens: arrival, replacement, yoyo, destroyed targets, unscaled time.
#include "MotionKit.h"

using namespace engine;
using namespace motiontest;

// Drives the tween service through a simulated world frame by frame and checks positions, scales,
// values and callback counts at exact frames. Expected frame counts rest on 60 frames per second,
// so a 1.0 s tween takes 60 frames at normal time scale. Each test starts a tween on an object,
// advances the world, then reads the object's state and the counters its completion callback
// changes. Callbacks capture test locals by reference, so those locals must outlive the last frame
// run.
TEST_F(MotionFixture, MoveArrivesAfterItsDurationInScaledTime) {
    struct Case {
        double timeScale;
        int framesToArrive;
    };
    for (Case c : {Case{1.0, 60}, Case{0.5, 120}, Case{2.0, 30}}) {
        SCOPED_TRACE(c.timeScale);
        World world;
        world.setTimeScale(c.timeScale);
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
        // Together with the first half this stops one frame short of arrival, for example 30 + 29
        // = 59 of 60, so early completion would be caught.
        world.runFrames(c.framesToArrive / 2 - 1);
        EXPECT_LT(box->position().x, 10.0f);
        EXPECT_EQ(done, 0);
        world.runFrames(1);
        EXPECT_EQ(box->position(), (Vec3{10, 1, 0}));
        EXPECT_EQ(done, 1);
        EXPECT_NEAR(doneAt - start, 1.0, 1e-6);
        world.runFrames(30);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(world.service<Tweens>()->activeCount(), 0u);
    }
}

TEST_F(MotionFixture, NewMoveReplacesTheOldOneFromWhereItIs) {
    GameObject* box = w.createObject("Box");
    int first = 0, second = 0;
    // The callback must stay silent, because this move is replaced halfway and a replaced move
    // does not count as completed.
    tweens().moveTo(*box, {10, 0, 0}, 1.0, Ease::Linear, [&] { ++first; });
    auto pulse = tweens().scaleYoyo(*box, {2, 2, 2}, 0.5);
    w.runFrames(30);
    tweens().moveTo(*box, {5, 10, 0}, 1.0, Ease::Linear, [&] { ++second; });
    EXPECT_TRUE(tweens().isActive(pulse)); // a move leaves the scale alone
    w.runFrames(30);
    expectNear(box->position(), {5, 5, 0}, kTol); // halfway from (5,0,0)
    w.runFrames(30);
    EXPECT_EQ(box->position(), (Vec3{5, 10, 0}));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // Killing ends everything of the target without callbacks, or jumps to the end with them.
    tweens().moveTo(*box, {0, 0, 0}, 1.0, Ease::Linear, [&] { ++first; });
    // The count of 2 is the new move plus the scale pulse, which never finishes by itself.
    EXPECT_EQ(tweens().kill(*box), 2);
    w.runFrames(60);
    EXPECT_EQ(box->position(), (Vec3{5, 10, 0}));
    EXPECT_EQ(first, 0);
    tweens().moveTo(*box, {0, 0, 0}, 1.0, Ease::Linear, [&] { ++first; });
    // Only the move is left to count, since the pulse went with the previous kill.
    EXPECT_EQ(tweens().kill(*box, true), 1);
    EXPECT_EQ(box->position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(first, 1);
}

TEST_F(MotionFixture, YoyoPulsesForeverAndAReplacementStartsFromRest) {
    GameObject* button = w.createObject("Button");
    tweens().scaleYoyo(*button, {2, 2, 2}, 0.5, Ease::Linear);
    // Frame counts are steps, not totals: a 0.5 s leg is 30 frames, so the checks fall at frames
    // 15, 30, 45, 60 and 75, covering one full up and down cycle and half of the next rise.
    const std::pair<int, float> expected[] = {{15, 1.5f}, {15, 2.0f}, {15, 1.5f}, {15, 1.0f}, {15, 1.5f}};
    for (auto [frames, scale] : expected) {
        w.runFrames(frames);
        EXPECT_NEAR(button->localScale().x, scale, 1e-3f);
    }
    // The total is now 75 + 615 = 690 frames, which is 11 cycles of 60 plus a 30-frame rise.
    w.runFrames(600 + 15); // back at the top after whole cycles plus one leg
    EXPECT_NEAR(button->localScale().y, 2.0f, 1e-3f);
    EXPECT_TRUE(tweens().isTweening(*button));

    // Mid-pulse, a new pulse starts from the resting scale, not from the swollen one.
    w.runFrames(10);
    // Ten frames into the fall the scale is about 1.67. Starting from there would make the pulse
    // return to 1.67 instead of the 1.0 checked after two 15-frame legs.
    tweens().scaleYoyo(*button, {1.2f, 1.2f, 1.2f}, 0.25, Ease::Linear);
    w.runFrames(15);
    EXPECT_NEAR(button->localScale().x, 1.2f, 1e-3f);
    w.runFrames(15);
    EXPECT_NEAR(button->localScale().x, 1.0f, 1e-3f);
}

TEST_F(MotionFixture, DestroyedTargetEndsItsTweensQuietly) {
    GameObject* box = w.createObject("Box");
    GameObject* other = w.createObject("Other");
    int done = 0;
    tweens().moveTo(*box, {10, 0, 0}, 1.0, Ease::OutBack, [&] { ++done; });
    // A value tween does not touch the object itself, yet it is bound to the box and must end with
    // it too.
    tweens().value(
        *box, 0, 1, 1.0, Ease::Linear, [&](float) {}, [&] { ++done; });
    tweens().moveTo(*other, {1, 0, 0}, 0.5, Ease::Linear, [&] { ++done; });
    w.runFrames(10);
    w.destroy(box);
    w.runFrames(60);
    EXPECT_EQ(done, 1); // only the other object's move
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(MotionFixture, UnscaledTweenRunsWhileTheGameIsPausedAndCallbacksCanChain) {
    GameObject* panel = w.createObject("Panel");
    float alpha = 0;
    std::vector<std::string> order;
    auto id = tweens().value(
        *panel, 0, 1, 0.5, Ease::Linear, [&](float a) { alpha = a; },
        [&] {
            order.push_back("shown");
            tweens().moveLocalTo(*panel, {0, 100, 0}, 0.5, Ease::Linear, [&] { order.push_back("moved"); });
        });
    // Only this tween leaves scaled time; the move started in its completion callback gets its own
    // id and keeps the default.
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
    // The full 0.5 s is needed here, which shows that the paused frames added no progress.
    w.runFrames(30);
    EXPECT_EQ(panel->localPosition(), (Vec3{0, 100, 0}));
    EXPECT_EQ(order, (std::vector<std::string>{"shown", "moved"}));
}
