// Load pieces landing: one report per landing on "Ground", none for resting, for a piece still
// riding (kinematic), or for landing on something else; the report goes to the first active spot.
#include <gtest/gtest.h>

#include <algorithm>

#include "cargo/TruckTipper.h"
#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "support/TestWorld.h"

namespace {

const char* kDrop = R"({"scene": "Drop", "objects": [
    {"name": "Ground", "tag": "Ground", "position": [0, -0.5, 0], "scale": [100, 1, 100], "components": [{"type": "BoxCollider"}]},
    {"name": "Crate", "position": [10, 0.5, 0], "components": [{"type": "BoxCollider"}]},
    {"name": "Loading", "active": false, "components": [{"type": "LoadItems"}]},
    {"name": "Delivery", "components": [{"type": "LoadItems", "camera": {"ref": "/Camera"}}]},
    {"name": "Camera", "active": false},
    {"name": "Falling", "position": [0, 3, 0], "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "Rigidbody"},
                                                            {"type": "ObjectDropScript"}]},
    {"name": "Falling2", "position": [3, 6, 0], "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "Rigidbody"},
                                                             {"type": "ObjectDropScript"}]},
    {"name": "OnCrate", "position": [10, 3, 0], "components": [{"type": "SphereCollider", "radius": 0.4}, {"type": "Rigidbody"},
                                                             {"type": "ObjectDropScript"}]},
    {"name": "Riding", "position": [-3, 0.45, 0], "components": [{"type": "SphereCollider", "radius": 0.5},
                                                               {"type": "Rigidbody", "isKinematic": true}, {"type": "ObjectDropScript"}]}
]})";

long hits(const std::vector<std::string>& lines) {
    return std::count(lines.begin(), lines.end(), "[error] i am hitting ground");
}

TEST(ObjectDropScript, EachPieceReportsItsLandingOnce) {
    TestWorld w;
    ASSERT_TRUE(w.loadJson(kDrop));
    engine::logbuf::drain();
    w.run(0.5); // the first piece lands (3 m takes about 0.7 s); the second is still falling
    EXPECT_EQ(hits(engine::logbuf::drain()), 0);
    w.run(0.5);
    EXPECT_EQ(hits(engine::logbuf::drain()), 1);
    EXPECT_TRUE(w.get<bool>("/Camera", "active")); // shown by the first active spot
    w.run(1);
    EXPECT_EQ(hits(engine::logbuf::drain()), 1); // the second piece
    w.run(3);                                     // resting, the piece on the crate, the riding piece
    EXPECT_EQ(hits(engine::logbuf::drain()), 0);
}

TEST(TruckTipper, PlayingTheTipStateDropsTheLoadBehindTheTruck) {
    TestWorld w;
    ASSERT_TRUE(w.loadJson(R"({"scene": "Tip", "objects": [
        {"name": "Ground", "tag": "Ground", "position": [0, -0.5, 0], "scale": [100, 1, 100], "components": [{"type": "BoxCollider"}]},
        {"name": "Spot", "components": [{"type": "LoadItems"}]},
        {"name": "Truck", "template": "Trucks/Truck2", "position": [0, 0, 0]}]})"));
    w.frames(2);
    engine::logbuf::drain();
    w.run(2);
    EXPECT_EQ(hits(engine::logbuf::drain()), 0); // hidden, riding pieces never land
    w.call("/Truck", "Animator.play", {"TruckAnimation"});
    w.run(3);
    EXPECT_EQ(hits(engine::logbuf::drain()), 8); // every piece of truck 2 once
    EXPECT_TRUE(w.get<bool>("/Truck", "TruckTipper.tipped"));
    EXPECT_FALSE(w.get<bool>("/Truck/Load", "active")); // the bed is empty: no heap left in it
    engine::GameObject* rock = w.find("/Rock (0)");
    ASSERT_NE(rock, nullptr);
    EXPECT_TRUE(rock->activeInHierarchy());
    EXPECT_LT(rock->position().z, -3.5f); // behind the tail
    EXPECT_NEAR(rock->position().y, 0.45f, 0.05f);
}

} // namespace
