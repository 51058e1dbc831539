// A truck level with the real level controller: the fall into water and its fail outcome, the
// loading cut-scene and the completion call in real time, and unloading at the end of a round.
#include <gtest/gtest.h>

#include <algorithm>

#include "career/Gameplay_Script_Handler.h"
#include "career/TimeScript.h"
#include "core/MyStorePlugin.h"
#include "engine/Log.h"
#include "engine/services/Analytics.h"
#include "support/TestWorld.h"

namespace {

bool logged(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

struct Round : TestWorld {
    Round() {
        MyStorePlugin::SelectedMod = MyStorePlugin::TruckMod;
        EXPECT_TRUE(load("cargo/truck_round.json"));
        frames(2);
        gsh = Gameplay_Script_Handler::gsh.get();
        truck = gsh ? gsh->player.get() : nullptr;
        EXPECT_NE(truck, nullptr);
        engine::logbuf::drain();
    }
    ~Round() { MyStorePlugin::SelectedMod.clear(); }
    void truckTo(engine::Vec3 p) {
        truck->setPosition(p);
        frames(2);
    }
    bool shown(const std::string& path) { return get<bool>(path, "active"); }
    Gameplay_Script_Handler* gsh = nullptr;
    engine::GameObject* truck = nullptr;
};

TEST(CollisiionDetection, AFallIntoWaterFailsTheLevelTwoGameSecondsLater) {
    Round w;
    w.world().setTimeScale(0.5);
    w.truckTo({0, 0, 100});
    auto lines = engine::logbuf::drain();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "CollisionDetection"), 1); // the "Bus" collider only
    EXPECT_FALSE(logged(lines, "disableSmoothFollow")); // sent without requiring a receiver
    EXPECT_FALSE(w.shown("/Truck0(Clone)/Playerdot"));
    EXPECT_NE(w.world().find("Splash(Clone)"), nullptr);
    EXPECT_TRUE(w.gsh->level_complete_or_fail_event);
    w.run(3.5); // 1.75 s of game time
    EXPECT_FALSE(w.shown("/Dialogs/Fail"));
    w.run(0.6);
    EXPECT_TRUE(w.shown("/Dialogs/Fail"));
    EXPECT_FALSE(w.shown("/Dialogs/Complete"));
    EXPECT_TRUE(w.component<TimeScript>("/Controller")->Stop);
    EXPECT_FALSE(w.shown("/DrvCamera")); // the truck buttons are hidden
    auto events = w.world().service<engine::Analytics>()->records();
    EXPECT_NE(std::find(events.begin(), events.end(), "User_TruckMod_LevelFail_1"), events.end());
}

TEST(CollisiionDetection, AfterTheOutcomeTheWaterDoesNothing) {
    Round w;
    w.gsh->level_complete_or_fail_event = true;
    w.truckTo({0, 0, 100});
    w.run(3);
    EXPECT_FALSE(logged(engine::logbuf::drain(), "CollisionDetection"));
    EXPECT_TRUE(w.shown("/Truck0(Clone)/Playerdot"));
    EXPECT_EQ(w.world().find("Splash(Clone)"), nullptr);
    EXPECT_FALSE(w.shown("/Dialogs/Fail"));
}

TEST(LoadItems, CutSceneRunsInRealTimeAndShowsTheTrucksLoad) {
    Round w;
    w.truckTo({100, 0, 0});
    w.world().setTimeScale(0.01); // near-frozen game time: the cut-scene keeps real time
    EXPECT_TRUE(w.shown("/Level/Cutscene/Camera"));
    EXPECT_FALSE(w.get<bool>("/Level/Cutscene", "LoadItems.startFilling")); // the cut-scene replaces filling
    w.run(2.9);
    EXPECT_FALSE(w.shown("/Level/Cutscene/Loading"));
    w.run(0.2);
    EXPECT_TRUE(w.shown("/Level/Cutscene/Loading"));
    EXPECT_FALSE(w.shown("/Truck0(Clone)/Load"));
    w.run(1.0);
    EXPECT_TRUE(w.shown("/Truck0(Clone)/Load"));
    EXPECT_FALSE(w.shown("/Level/Cutscene/Loading"));
    EXPECT_TRUE(w.shown("/Level/Cutscene/Unloading"));
    auto lines = engine::logbuf::drain();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("[error]", 0) != 0 && l.find("Load") != std::string::npos;
    }));
    w.run(2.0);
    EXPECT_FALSE(w.shown("/Level/Cutscene/Unloading"));
    EXPECT_FALSE(w.shown("/Level/Cutscene/Camera"));
}

TEST(LoadItems, ACompletionSpotCompletesFourRealSecondsAfterEntry) {
    Round w;
    w.truckTo({-100, 0, 0});
    w.world().setTimeScale(0.25); // the call waits real time
    EXPECT_TRUE(w.shown("/Level/Finish/Camera"));
    w.run(3.9);
    EXPECT_FALSE(w.gsh->level_complete_or_fail_event);
    w.run(0.2);
    EXPECT_TRUE(w.gsh->level_complete_or_fail_event);
    EXPECT_FALSE(w.shown("/Dialogs/Fail"));
}

TEST(TruckUnloading, UnloadingTipsTheLoadAndItsLandingCompletesTheLevel) {
    Round w;
    w.world().setTimeScale(0.5); // the completion call still waits 4 s of real time
    w.call("/Controller", "Gameplay_Script_Handler.UnloadTruckLoad");
    EXPECT_TRUE(w.shown("/DrvCamera"));
    w.run(2); // one game second: the pieces land
    EXPECT_TRUE(logged(engine::logbuf::drain(), "i am hitting ground"));
    EXPECT_TRUE(w.shown("/Level/Cutscene/Camera")); // the first active spot's camera
    EXPECT_FALSE(w.gsh->level_complete_or_fail_event);
    w.run(4);
    EXPECT_TRUE(w.gsh->level_complete_or_fail_event);
}

} // namespace
