/*
 * Maps clamped progress onto one of the easing curves by closed formulas, with no state between
 * calls. The quadratic, cubic and back in-out curves join two halves at 0.5, and the bounce is
 * pieced together from parabolas.
 */
#include "engine/motion/Ease.h"

#include <algorithm>
#include <cmath>

#include "engine/Math.h"

namespace engine {

namespace {
constexpr float kBack = 1.70158f; // the usual overshoot, about 10%
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas that meet at 1, the moments of impact: at t = 1/d the first reaches n/d² = 1, and
// the second, lowest at 1.5/d, starts from 0.25 + 0.75 = 1.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
} // namespace

float ease(Ease e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (e) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
        return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InSine:
        return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
        return std::sin(t * kPi / 2);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InBack:
        // Dips below zero first: about -0.09 at t = 0.5, so callers must accept values outside
        // 0..1.
        return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
        // u runs from -1 to 0, so the result starts at 1 - 2.70158 + 1.70158 = 0 and ends at 1.
        float u = t - 1;
        return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
        return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                        : (std::pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    case Ease::OutBounce:
        return outBounce(t);
    }
    return t;
}

} // namespace engine
