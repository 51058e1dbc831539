// Every shipped truck level can be played to completion: in the scene "Level1", each of the five
// rounds is driven with the truck's pedals (a different truck each time) into the mine, parked for
// the loading, driven out over the bridges to the delivery spot, parked and unloaded; the landing
// load completes the level.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "career/Gameplay_Script_Handler.h"
#include "core/MyStorePlugin.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/motion/CarController.h"
#include "support/TestWorld.h"

namespace {

struct Round : TestWorld {
    explicit Round(int level) : L(level) {
        MyStorePlugin::SelectedMod = MyStorePlugin::TruckMod;
        world().store().setInt("Selected_level", L);
        world().store().setInt("SelectedTruck", L - 1);
        EXPECT_TRUE(loadScene("Level1"));
        run(5.5);
        call("/GamePlay", "Gameplay_Script_Handler.Ok_dailoug_pressed");
        truck = find("/Truck" + std::to_string(L - 1) + "(Clone)");
        car = truck ? truck->getComponent<engine::CarController>() : nullptr;
        engine::logbuf::setEcho(false);
    }
    ~Round() {
        MyStorePlugin::SelectedMod.clear();
        engine::logbuf::setEcho(true);
        engine::logbuf::drain();
    }
    std::string level() const { return "/TruckLevels/TruckLevel_" + std::to_string(L); }
    /// Pedals: full throttle, then the brake in time to stop with the pivot at `z`.
    void driveTo(float z) {
        for (int frame = 0; frame < 60 * 90; ++frame) {
            const float v = car->speed();
            const float left = z - truck->position().z;
            const bool stopNow = left < v * v / (2 * car->brakeDeceleration) + 0.3f;
            car->setThrottle(stopNow ? 0.0f : 1.0f);
            car->setBrake(stopNow ? 1.0f : 0.0f);
            frames(1);
            if (stopNow && std::fabs(car->speed()) < 1e-3f) break;
        }
        car->setBrake(0);
    }
    int L;
    engine::GameObject* truck = nullptr;
    engine::CarController* car = nullptr;
};

TEST(TruckLevels, EachRoundCanBePlayedToCompletion) {
    for (int L = 1; L <= 5; ++L) {
        SCOPED_TRACE("truck level " + std::to_string(L));
        Round r(L);
        ASSERT_NE(r.car, nullptr);
        const float spot = r.find(r.level() + "/Mine/LoadItems")->position().z;
        const float delivery = r.find(r.level() + "/Delivery/DeliverySpot")->position().z;
        r.driveTo(spot);
        EXPECT_TRUE(r.get<bool>(r.level() + "/Mine/LoadItems", "LoadItems.startFilling"));
        r.run(6.5); // the bar fills, the cut-scene shows the load
        EXPECT_FALSE(r.get<bool>(r.level() + "/Mine/LoadItems", "active"));
        EXPECT_TRUE(r.get<bool>(r.truck->path() + "/Load", "active"));
        r.driveTo(delivery);
        EXPECT_FALSE(r.get<bool>("/HUD/Dialogs/FailDialog", "active")) << "no water on the road";
        r.run(4);
        ASSERT_TRUE(r.get<bool>(r.level() + "/TruckHUD/UnloadButton", "active"));
        r.call("/GamePlay", "Gameplay_Script_Handler.UnloadTruckLoad");
        r.run(6);
        EXPECT_TRUE(Gameplay_Script_Handler::gsh->level_complete_or_fail_event);
        EXPECT_FALSE(r.get<bool>("/HUD/Dialogs/FailDialog", "active"));
        r.run(4);
        // The completion dialog, or on level 2 the rate prompt first.
        EXPECT_TRUE(r.get<bool>("/HUD/Dialogs/CompleteDialog", "active") ||
                    (L == 2 && r.get<bool>("/HUD/Dialogs/RatePrompt", "active")));
    }
}

} // namespace
