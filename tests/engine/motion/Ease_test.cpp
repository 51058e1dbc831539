// Easing curves.
#include "MotionKit.h"

using namespace engine;
using namespace motiontest;

// Samples each curve at 101 points and compares a few values worked out by hand.
TEST(Ease, CurvesStartAtZeroEndAtOneAndOnlyBackOvershoots) {
    const Ease all[] = {Ease::Linear,   Ease::InQuad,     Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic,
                        Ease::OutCubic, Ease::InOutCubic, Ease::InSine,    Ease::OutSine,   Ease::InOutSine,
                        Ease::InBack,   Ease::OutBack,    Ease::InOutBack, Ease::OutBounce};
    for (Ease e : all) {
        SCOPED_TRACE(int(e));
        EXPECT_NEAR(ease(e, 0), 0.0f, 1e-5f);
        EXPECT_NEAR(ease(e, 1), 1.0f, 1e-5f);
        // Starting at 0 and 1, the bounds move only when a curve leaves that range.
        float lo = 0, hi = 1;
        for (int i = 0; i <= 100; ++i) {
            lo = std::min(lo, ease(e, i / 100.0f));
            hi = std::max(hi, ease(e, i / 100.0f));
        }
        bool back = e == Ease::InBack || e == Ease::OutBack || e == Ease::InOutBack;
        // Works both ways: a Back curve must overshoot, and the others must not.
        EXPECT_EQ(lo < -0.01f || hi > 1.01f, back);
    }
    EXPECT_GT(ease(Ease::OutBack, 0.7f), 1.05f);
    EXPECT_NEAR(ease(Ease::InQuad, 0.5f), 0.25f, 1e-6f);
    // 1 - 0.5³ = 0.875.
    EXPECT_NEAR(ease(Ease::OutCubic, 0.5f), 0.875f, 1e-6f);
}
