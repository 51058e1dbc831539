// Generated models: names, parameterised track, seeded variants and the far-away part sets.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/backend/window/Models.h"

using engine::gl::Model;
using engine::gl::model;

namespace {
int railHeads(const Model& m) { // rails are the steel boxes 0.07 m wide
    int n = 0;
    for (const auto& p : m.parts)
        if (p.primitive == engine::gl::Primitive::Box && std::fabs(p.scale.x - 0.07f) < 1e-4f) ++n;
    return n;
}
} // namespace

TEST(Models, UnknownAndMalformedNamesDrawTheBox) {
    const Model& box = model("box");
    for (const char* name : {"no_such_model", "rail_curve_", "rail_curve_20", "rail_curve_x_90", "rail_curve_0_90",
                             "rail_straight_-5", "rail_sbend_20_30"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(&model(name), &box);
        EXPECT_FALSE(engine::gl::isKnownModel(name));
    }
    for (const char* name : {"locomotive", "wagon", "rail", "barrier", "station", "tree", "platform", "signal",
                             "crossing", "house", "windmill_rotor", "rail_curve_20_-45"})
        EXPECT_TRUE(engine::gl::isKnownModel(name)) << name;
}

TEST(Models, CurvesTakeTheirSegmentsFromTheAngleAndEndWhereTheArcDoes) {
    struct Case {
        const char* name;
        int chords; // one every 3 degrees, each with two rails
    };
    for (Case c : {Case{"rail_curve_20_90", 30}, Case{"rail_curve_50_15", 5}, Case{"rail_curve_200_-9", 3}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(railHeads(model(c.name)), 2 * c.chords);
    }
    // A right-hand quarter circle of 20 m from the origin heading +z ends at (20, 0, 20): every
    // rail lies within 0.8 m of the 20 m circle around (20, 0, 0).
    for (const auto& p : model("rail_curve_20_90").parts) {
        if (std::fabs(p.scale.x - 0.07f) > 1e-4f) continue;
        float r = std::hypot(p.position.x - 20, p.position.z);
        EXPECT_NEAR(r, 20, 0.8f);
        EXPECT_GE(p.position.x, -0.8f); // the outer rail starts 0.75 m left of the origin
        EXPECT_GE(p.position.z, -0.1f);
        EXPECT_LE(p.position.z, 20.8f);
    }
}

TEST(Models, SeededVariantsRepeatForASeedAndDiffer) {
    const Model& a = model("house", 3);
    EXPECT_EQ(&model("house", 3), &a) << "the same seed gives the same variant";
    int differing = 0;
    for (uint32_t s = 0; s < 8; ++s)
        if (model("house", s).parts.size() != a.parts.size() || model("house", s).radius != a.radius) ++differing;
    EXPECT_GE(differing, 4);
}

TEST(Models, FarAwayModelsKeepTheirLargePartsAndLamps) {
    const Model& loco = model("locomotive");
    EXPECT_LT(loco.coarse.size(), loco.parts.size());
    EXPECT_LE(loco.tiny.size(), loco.coarse.size());
    EXPECT_FALSE(loco.tiny.empty());
    int lamps = 0, coarseLamps = 0;
    for (const auto& p : loco.parts) lamps += p.glow > 0;
    for (const auto& p : loco.coarse) coarseLamps += p.glow > 0;
    EXPECT_EQ(coarseLamps, lamps);
    EXPECT_GT(loco.radius, 5.5f); // 12 m long
    EXPECT_LT(loco.radius, 8.0f);
}
