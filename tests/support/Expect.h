#pragma once
// Shared test assertions.
#include <gtest/gtest.h>

#include "engine/Math.h"

/// Each component of `a` within `tol` of `b`.
inline void expectNear(engine::Vec3 a, engine::Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
