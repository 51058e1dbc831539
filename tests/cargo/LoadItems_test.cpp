// Parking spots: the fill bar's branches (one a frame), the excavator's half-way and full steps,
// the end of loading and of delivery, leaving the spot, and the mine's volumes.
#include <gtest/gtest.h>

#include <algorithm>

#include "cargo/LoadItems.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Image.h"
#include "support/TestWorld.h"

namespace {

// Each test builds its own copy of this world, so tags, fields and active flags changed in one
// test do not reach the next. The single frame in the constructor lets the scene start before
// anything is moved.
struct Spots : TestWorld {
    Spots() : TestWorld("cargo/spots.json") { frames(1); }
    // Sets the position outright instead of driving, so the truck touches nothing between the old
    // and the new place. The bar may already have grown for a frame or two on return, which the
    // fill checks allow for.
    void truckTo(engine::Vec3 p) {
        find("/Truck")->setPosition(p);
        frames(2); // the next fixed step reports the overlap
    }
    float bar(const char* path) { return component<engine::Image>(path)->fillAmount(); }
    bool excavatorKinematic() { return component<engine::Rigidbody>("/Escavator")->isKinematic; }
};

TEST(LoadItems, LeavingTheSpotLosesAllProgress) {
    Spots w;
    w.truckTo({0, 0, 10});
    EXPECT_TRUE(w.get<bool>("/LoadItems", "LoadItems.startFilling"));
    EXPECT_FALSE(w.get<bool>("/LoadItems/Arrow", "active"));
    w.run(1);
    // One second at 0.3 a second plus the two frames of truckTo at 1/60 s gives 0.31. A frame adds
    // 0.005, so the tolerance of 0.02 is worth four frames.
    EXPECT_NEAR(w.bar("/Canvas/LoadBar"), 0.3f + 0.3f * 2 / 60, 0.02f);
    w.truckTo({0, 0, -30});
    EXPECT_FALSE(w.get<bool>("/LoadItems", "LoadItems.startFilling"));
    EXPECT_TRUE(w.get<bool>("/LoadItems/Arrow", "active"));
    EXPECT_FLOAT_EQ(w.bar("/Canvas/LoadBar"), 0);
    w.truckTo({0, 0, 10}); // back on the spot: the bar starts again from nothing
    // The two frames of truckTo add at most about 0.01, while a bar that had resumed from its old
    // amount would stand above 0.3.
    EXPECT_LT(w.bar("/Canvas/LoadBar"), 0.02f);
}

TEST(LoadItems, ExcavatorFreezesInTheFirstFrameAboveHalfAndOnceMoreWhenFull) {
    Spots w;
    w.truckTo({0, 0, 10});
    auto* bar = w.component<engine::Image>("/Canvas/LoadBar");
    // Steps one frame at a time and checks the excavator before each step, so the loop ends
    // exactly on the first frame above one half. An amount of exactly 0.5 still counts as not yet
    // half-way.
    while (bar->fillAmount() <= 0.5f) {
        EXPECT_FALSE(w.excavatorKinematic());
        w.frames(1);
    }
    EXPECT_TRUE(w.excavatorKinematic()); // the frame whose new amount passed one half
    EXPECT_TRUE(w.get<bool>("/LoadItems", "LoadItems.done"));
    // Woken again, the excavator stays free until the bar is full: `done` holds the half-way step.
    w.component<engine::Rigidbody>("/Escavator")->isKinematic = false;
    while (bar->fillAmount() < 1) {
        w.frames(1);
        // The last pass fills the bar; that frame is checked after the loop instead.
        if (bar->fillAmount() < 1) {
            EXPECT_FALSE(w.excavatorKinematic());
        }
    }
    // The frame that filled the bar only grew it; the next one finishes the loading.
    EXPECT_TRUE(w.get<bool>("/Canvas/LoadBar", "active"));
    EXPECT_TRUE(w.get<bool>("/LoadItems", "LoadItems.startFilling"));
    EXPECT_FALSE(w.excavatorKinematic());
    // Finishing is a separate branch from growing, so it needs one more frame. It must freeze the
    // excavator again, because the test woke it after the half-way step.
    w.frames(1);
    EXPECT_TRUE(w.excavatorKinematic());
    EXPECT_FALSE(w.get<bool>("/Canvas/LoadBar", "active"));
    EXPECT_FALSE(w.get<bool>("/LoadItems", "active"));
    EXPECT_FALSE(w.get<bool>("/LoadItems", "LoadItems.startFilling"));
    EXPECT_FALSE(w.component<engine::AudioSource>("/CraneEngine")->isPlaying());
    EXPECT_EQ(w.world().store().getString("ExcavatorLevel"), "2");
}

TEST(LoadItems, AFullDeliveryBarHidesTheSpotsSecondSiblingAndOffersUnloading) {
    Spots w;
    w.truckTo({50, 0, 0});
    // At 0.3 a second, the rate used in the first test, an empty bar needs about 3.33 s, so 3.5 s
    // leaves a few frames for the finishing step.
    w.run(3.5);
    EXPECT_FALSE(w.get<bool>("/Canvas/DeliveryBar", "active"));
    EXPECT_FALSE(w.get<bool>("/Delivery/Barrier", "active")); // child 1 of the spot's parent
    EXPECT_TRUE(w.get<bool>("/Canvas/UnloadButton", "active"));
    EXPECT_FALSE(w.get<bool>("/Delivery/Spot", "LoadItems.startFilling"));
    EXPECT_FALSE(w.excavatorKinematic()); // a delivery spot leaves the excavator alone
    EXPECT_EQ(w.world().store().getString("ExcavatorLevel"), "");
    EXPECT_TRUE(w.get<bool>("/LoadItems", "active"));
    // Filling the bar does not show the delivery camera; a piece of the load landing does that.
    EXPECT_FALSE(w.get<bool>("/Delivery/Camera", "active"));
}

TEST(LoadItems, OnlyThePlayerColliderCounts) {
    Spots w;
    // Only the root loses its tag. The child's collider still enters the volume, so the tag test
    // alone keeps the spot idle.
    w.set("/Truck", "tag", "Untagged");
    w.truckTo({0, 0, 10}); // the "Bus" child enters too, but is not the player
    EXPECT_FALSE(w.get<bool>("/LoadItems", "LoadItems.startFilling"));
    EXPECT_TRUE(w.get<bool>("/LoadItems/Arrow", "active"));
}

TEST(LoadItems, ASpotWithoutABarSaysSoOnceAndKeepsItsState) {
    Spots w;
    w.set("/LoadItems", "LoadItems.parkingfill", nullptr);
    // Drops the lines logged while the scene started, so the count below covers only the parking.
    engine::logbuf::drain();
    w.truckTo({0, 0, 10});
    // About sixty frames pass without a bar, so a message repeated on each frame would push the
    // count far above one.
    w.run(1);
    EXPECT_TRUE(w.get<bool>("/LoadItems", "LoadItems.startFilling"));
    auto lines = engine::logbuf::drain();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("no fill bar") != std::string::npos; }),
              1);
}

TEST(EnterMine, TheBusColliderSwitchesSoundLightsAndAmbient) {
    Spots w;
    // Held by reference, so the checks after the second move read the current light and not a copy
    // from before.
    auto& rs = *w.world().service<engine::RenderSettings>();
    w.truckTo({-50, 0, 0});
    EXPECT_FALSE(w.component<engine::AudioSource>("/GPSound")->isPlaying());
    EXPECT_TRUE(w.component<engine::AudioSource>("/GPSoundTunnel")->isPlaying());
    EXPECT_FALSE(w.get<bool>("/Sun", "active"));
    EXPECT_TRUE(w.get<bool>("/TunnelLights", "active"));
    EXPECT_FALSE(w.get<bool>("/Plane", "active"));
    EXPECT_NEAR(rs.ambientLight.r, 90 / 255.0f, 1e-6f);
    EXPECT_NEAR(rs.ambientLight.b, 90 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(rs.ambientLight.a, 1);

    // Entering already hid the plane. Showing it again proves that the second volume hides it too.
    w.set("/Plane", "active", true);
    w.truckTo({-80, 0, 0});
    EXPECT_TRUE(w.get<bool>("/Sun", "active"));
    EXPECT_FALSE(w.get<bool>("/TunnelLights", "active"));
    EXPECT_FALSE(w.get<bool>("/Plane", "active"));
    EXPECT_NEAR(rs.ambientLight.g, 158 / 255.0f, 1e-6f);
    EXPECT_TRUE(w.component<engine::AudioSource>("/GPSoundTunnel")->isPlaying()); // sounds stay switched
}

TEST(EnterMine, ThePlayerColliderAloneDoesNotSwitchTheMine) {
    Spots w;
    // Entering the mine goes by the child's tag and leaving it by the root's, so this test and the
    // next each take away the tag that their volume looks for.
    w.set("/Truck/Bus", "tag", "Untagged");
    w.truckTo({-50, 0, 0});
    EXPECT_TRUE(w.get<bool>("/Sun", "active"));
    EXPECT_TRUE(w.component<engine::AudioSource>("/GPSound")->isPlaying());
}

TEST(LeaveMine, TheBusColliderAloneDoesNotCount) {
    Spots w;
    // The sun starts out hidden because leaving the mine would show it; if it were already on, the
    // check below could not tell whether the volume had reacted.
    w.set("/Sun", "active", false);
    w.set("/Truck", "tag", "Untagged");
    w.truckTo({-80, 0, 0});
    EXPECT_FALSE(w.get<bool>("/Sun", "active"));
}

TEST(TruckStuck, LogsWhenAHurdleEnters) {
    TestWorld w;
    ASSERT_TRUE(w.loadJson(R"({"scene": "Hurdle", "objects": [
        {"name": "Volume", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}, {"type": "TruckStuck"}]},
        {"name": "Rock", "tag": "hurdle", "position": [20, 0, 0], "components": [{"type": "BoxCollider"}]},
        {"name": "Crate", "position": [-20, 0, 0], "components": [{"type": "BoxCollider"}]}]})"));
    w.frames(2);
    engine::logbuf::drain();
    // The untagged crate goes in first as the counter-example and stays inside, so the single line
    // counted later belongs to the rock.
    w.find("/Crate")->setPosition({0, 0, 0});
    w.frames(2);
    auto lines = engine::logbuf::drain();
    // Compares whole lines, so the message must be logged without a prefix such as "[error]".
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "TruckStuck"), 0);
    w.find("/Rock")->setPosition({0, 0, 0});
    w.frames(2);
    lines = engine::logbuf::drain();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "TruckStuck"), 1);
}

} // namespace
