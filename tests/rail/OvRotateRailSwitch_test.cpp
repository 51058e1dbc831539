// The switch of a switch block: toggled by its button, thrown by trains entering at a branch's
// far end, its animator triggers and its button's picture; and the level crossing's barriers.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "rail/OvRailBarriersController.h"
#include "rail/OvRotateRailSwitch.h"
#include "rail/SplineWalker.h"
#include "support/TestWorld.h"

namespace {

using nlohmann::json;

std::string buttonSprite(TestWorld& w) { return w.get<json>("/Panel/SwitchButton", "Image.sprite"); }

TEST(OvRotateRailSwitch, TwoPressesReturnToGoAheadWithTwoTriggers) {
    TestWorld w("rail/switch.json");
    w.run(0.1);
    w.call("/railBlock_5/points", "OvRotateRailSwitch.goyRailSwitchButton", {"/Panel/SwitchButton"});
    EXPECT_EQ(w.get<int>("/railBlock_5/points", "OvRotateRailSwitch.switchState"), 1);
    EXPECT_EQ(buttonSprite(w), "Rail/Test/goTurn");
    // The run-mode controller's form of the press does the same.
    w.call("/railBlock_5/points", "OvRotateRailSwitch.goyRailSwitchButton", {"/Panel/SwitchButton", true});
    EXPECT_EQ(w.get<int>("/railBlock_5/points", "OvRotateRailSwitch.switchState"), 0);
    EXPECT_EQ(buttonSprite(w), "Rail/Test/goAhead");
    EXPECT_EQ(w.getJson("/railBlock_5/points", "Animator.triggerCounts"), (json{{"goTurn", 1}, {"goStraight", 1}}));
}

TEST(OvRotateRailSwitch, ThrowingToWhereItStandsSetsTheTriggerAgain) {
    TestWorld w("rail/switch.json");
    w.run(0.1);
    w.call("/railBlock_5/points", "OvRotateRailSwitch.goTurnSwitch");
    w.call("/railBlock_5/points", "OvRotateRailSwitch.goTurnSwitch");
    EXPECT_EQ(w.get<int>("/railBlock_5/points", "OvRotateRailSwitch.switchState"), 1);
    EXPECT_EQ(w.getJson("/railBlock_5/points", "Animator.triggerCounts"), (json{{"goTurn", 2}}));
    EXPECT_EQ(buttonSprite(w), "Rail/Test/goTurn"); // the button under the control canvas
    w.call("/railBlock_5/points", "OvRotateRailSwitch.goStraightSwitch");
    EXPECT_EQ(w.get<int>("/railBlock_5/points", "OvRotateRailSwitch.switchState"), 0);
    EXPECT_EQ(buttonSprite(w), "Rail/Test/goAhead");
    // The animator and the trigger identifiers are taken at creation and start.
    EXPECT_EQ(w.getJson("/railBlock_5/points", "OvRotateRailSwitch.anim"),
              (json{{"path", "/railBlock_5/points"}, {"component", "Animator"}}));
    EXPECT_NE(w.get<int>("/railBlock_5/points", "OvRotateRailSwitch.goTurnHash"),
              w.get<int>("/railBlock_5/points", "OvRotateRailSwitch.goStraightHash"));
}

TEST(OvRotateRailSwitch, WithoutManualSwitchingNoButtonYetTrainsStillThrowIt) {
    TestWorld w("rail/switch.json");
    w.set("/railBlock_5/points", "OvRotateRailSwitch.useManualSwitching", false);
    w.run(0.1);
    EXPECT_FALSE(w.get<bool>("/Panel", "Canvas.enabled"));
    // The locomotive comes down the feeder into the diverging branch's far end.
    w.run(2.0);
    EXPECT_EQ(w.get<int>("/railBlock_5/points", "OvRotateRailSwitch.switchState"), 1);
    EXPECT_EQ(w.getJson("/trainLocomotor_1", "SplineWalker.currentPathNode"),
              w.getJson("/railBlock_5/turn", "pathNodes.idx"));
    EXPECT_EQ(buttonSprite(w), "Rail/Test/goTurn");
    EXPECT_EQ(w.getJson("/railBlock_5/points", "Animator.triggerCounts"), (json{{"goTurn", 1}}));
}

TEST(OvRailBarriersController, DownOnEntryUpAfterThreeOrFiveSeconds) {
    for (bool hasWagon : {false, true}) {
        SCOPED_TRACE(hasWagon ? "with wagons" : "lone locomotive");
        TestWorld w;
        w.loadJson(R"({"objects": [{"template": "Rail/LevelCrossing20", "name": "Crossing"}]})");
        w.run(0.1);
        w.call("/Crossing", "OvRailBarriersController.animateBarrier", {hasWagon});
        EXPECT_EQ(w.get<int>("/Crossing", "OvRailBarriersController.barrierState"), 1);
        EXPECT_EQ(w.getJson("/Crossing/barrier_2", "Animator.triggerCounts"), (json{{"goDown", 1}}));
        w.run(hasWagon ? 4.9 : 2.9);
        EXPECT_EQ(w.get<int>("/Crossing", "OvRailBarriersController.barrierState"), 1);
        w.run(0.2);
        EXPECT_EQ(w.get<int>("/Crossing", "OvRailBarriersController.barrierState"), 0);
        EXPECT_EQ(w.getJson("/Crossing/barrier_1", "Animator.triggerCounts"), (json{{"goDown", 1}, {"goUp", 1}}));
    }
}

TEST(OvRailBarriersController, EachEntryTimesItselfAndTheFirstTimerRaisesThem) {
    TestWorld w;
    w.loadJson(R"({"objects": [{"template": "Rail/LevelCrossing20", "name": "Crossing"}]})");
    w.run(0.1);
    w.call("/Crossing", "OvRailBarriersController.animateBarrier", {true}); // up at 5 s
    w.run(1.0);
    w.call("/Crossing", "OvRailBarriersController.animateBarrier", {false}); // up at 1 + 3 s
    w.run(3.1);
    EXPECT_EQ(w.get<int>("/Crossing", "OvRailBarriersController.barrierState"), 0);
    w.run(1.0); // the 5 s timer finds them up and does nothing
    EXPECT_EQ(w.getJson("/Crossing/barrier_1", "Animator.triggerCounts"), (json{{"goDown", 2}, {"goUp", 1}}));
}

} // namespace
