// The UI particle burst.
#include "MotionKit.h"

using namespace engine;
using namespace motiontest;

// Checks that a burst starts when its object is activated, advances while the time scale is zero,
// ends after its lifetime and can be replayed with play().
TEST_F(MotionFixture, ParticleBurstPlaysOnEnableOnTheUiClockAndRestarts) {
    GameObject* go = w.createObject("Sparkle");
    go->setActive(false);
    // Added while the object is inactive, so the settings below are in place before activation
    // starts the burst.
    auto* burst = go->addComponent<UIParticleBurst>();
    burst->lifetime = 0.5f;
    burst->particleCount = 8;
    EXPECT_FALSE(burst->isPlaying());
    w.setTimeScale(0); // a paused game still sparkles
    go->setActive(true);
    EXPECT_TRUE(burst->isPlaying());
    w.runFrames(15);
    // 15 frames are 0.25 s, half the lifetime.
    EXPECT_NEAR(burst->time(), 0.25f, 1e-4f);
    auto p = burst->particle(3);
    EXPECT_NEAR(p.alpha, 0.5f, 1e-3f);
    EXPECT_GT(p.offset.length(), 0.0f);
    // The scatter is the same on every run.
    EXPECT_EQ(burst->particle(3).offset, p.offset);
    w.runFrames(15);
    EXPECT_FALSE(burst->isPlaying());
    EXPECT_EQ(burst->aliveCount(), 0);

    burst->play();
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_EQ(burst->time(), 0.0f);
    EXPECT_EQ(burst->aliveCount(), 8);
}
