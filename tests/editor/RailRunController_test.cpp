// The layout builder and run mode, on the editor fixture: wagons from the train part's name,
// the station panel's markers and switch arrows, the speed buttons and the follow camera.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/OvTrainGameController.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "rail/SplineWalker.h"
#include "support/TestWorld.h"

using namespace Ostrel::Ferrawick;
using engine::GameObject;
using SwitchState = OvRotateRailSwitch::SwitchState;

namespace {

// Fixture for run mode on the editor scene. A test usually places parts on grid cells, calls build
// to switch to running, and then drives the controller through the same entry points the clicks,
// buttons and train reports use. The world is loaded when the member w is constructed, and ctrl is
// a borrowed pointer to a component in that world.
class RunModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::logbuf::setEcho(false);
        // One frame lets the scene's components start before the controller is fetched and used.
        w.frames(1);
        ctrl = w.component<OvTrainGameController>("/Editor");
        ASSERT_NE(ctrl, nullptr);
    }
    void TearDown() override { engine::logbuf::setEcho(true); }

    GameObject* cell(int i) { return w.find("/Grid/base(" + std::to_string(i) + ")"); }
    // Placing takes two clicks in this order: the first selects the palette part, the second puts
    // the current selection on the cell. It is meant for use before build, because in run mode a
    // click on a switch cell throws the switch instead.
    void place(const std::string& p, int i) {
        ctrl->gotClickOnTrackPartSelection(w.find("/Editor/Palette/part_" + p));
        ctrl->gotClickOnTrackPartContainer(cell(i));
    }
    // The controller tells buttons apart by object name, so a throwaway object with the right name
    // stands for the button. It goes to both click handlers, which between them act once:
    // TrainSpeedUp adds 5, not 10. Destroying it at once keeps a later press from leaving several
    // objects of one name behind.
    void press(const std::string& name) {
        GameObject* b = w.world().createObject(name);
        b->tag = "Untagged";
        ctrl->gotButtonClick(b);
        ctrl->gotClickOnTrainSpeed(b);
        w.world().destroyImmediate(b);
    }
    // Presses the create button and lets enough frames and time pass for the build to finish. The
    // check on the mode stops here if it has not, since the tests that call this rely on a running
    // layout.
    void build() {
        press("ButtonCreateTrack");
        w.frames(150);
        w.run(2.1);
        ASSERT_EQ(ctrl->railGameMode, OvTrainGameController::RailGameMode::Running);
    }
    // A cell has two similarly named children: "New Sprite" is the train marker, "New Sprite (1)"
    // is the switch arrow.
    engine::SpriteRenderer* marker(int i) {
        return cell(i)->find("New Sprite")->getComponent<engine::SpriteRenderer>();
    }
    // Returns the raw angle, which may come back negative. Callers comparing with a value from 0
    // to 360 wrap it first: -90 + 360 gives 270.
    float angleOf(GameObject* arrow) { return arrow->localEulerAngles().z; }

    TestWorld w{"editor/editor.json"};
    OvTrainGameController* ctrl = nullptr;
};

// "rail_train@2@N" has "2" between its at signs and so brings two wagons. Both trains still get a
// locomotive, named after its cell: 0 and 2.
TEST_F(RunModeTest, WagonsComeFromTheTextBetweenTheAtSigns) {
    place("rail_train@2@N", 0);
    place("odd_train@2", 2); // the count runs into "(Clone)": no wagon
    place("railStraight_1", 4);
    build();
    const auto& locos = ctrl->builtLocomotives();
    ASSERT_EQ(locos.size(), 2u);
    EXPECT_EQ(locos[0]->name, "trainLocomotor_0");
    EXPECT_EQ(locos[1]->name, "trainLocomotor_2");
    const auto& wagons = ctrl->builtWagons();
    ASSERT_EQ(wagons.size(), 2u);
    for (std::size_t k = 0; k < wagons.size(); ++k) {
        auto* walker = wagons[k]->getComponent<SplineWalker>();
        EXPECT_EQ(walker->theLocomotor.get(), locos[0].get());
        // Just the final wagon of the train carries the flag, here the one with k = 1.
        EXPECT_EQ(walker->isLastVagon, k == 1);
        EXPECT_EQ(wagons[k]->name, "trainVagon(Clone)");
    }
    EXPECT_TRUE(locos[0]->getComponent<SplineWalker>()->m_updateStationPanel);
    // The camera follows the vehicle of the lowest cell, with the template's own settings.
    EXPECT_EQ(ctrl->smoothFollowOnCamera->target.get(), locos[0].get());
    ctrl->changeCamera();
    EXPECT_EQ(ctrl->smoothFollowOnCamera->target.get(), locos[1].get());
    // The index is kept as text and holds the cell number from the locomotive's name, not its
    // place in the list: the second locomotive stands on cell 2.
    EXPECT_EQ(ctrl->currentCameraIsOnTrainIdx, "2");
    EXPECT_FLOAT_EQ(ctrl->smoothFollowOnCamera->distance, 40);
    EXPECT_FLOAT_EQ(ctrl->smoothFollowOnCamera->height, 15);
    // With two vehicles the second change wraps round to the first.
    ctrl->changeCamera();
    EXPECT_EQ(ctrl->smoothFollowOnCamera->target.get(), locos[0].get());
}

TEST_F(RunModeTest, ACarAloneIsFollowedCloselyAndHidesTheCameraButton) {
    // Must exist before the build, which is what hides it when there is no second view to switch
    // to.
    GameObject* change = w.world().createObject("ButtonChangeCamera");
    place("road_car", 3);
    build();
    EXPECT_TRUE(ctrl->builtLocomotives().empty());
    GameObject* car = w.world().find("Car(Clone)");
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->activeSelf());
    EXPECT_EQ(ctrl->smoothFollowOnCamera->target.get(), car);
    // A car gets 8 and 2 here, where a locomotive keeps the template's 40 and 15.
    EXPECT_FLOAT_EQ(ctrl->smoothFollowOnCamera->distance, 8);
    EXPECT_FLOAT_EQ(ctrl->smoothFollowOnCamera->height, 2);
    EXPECT_FALSE(change->activeSelf());
    // The speed buttons do nothing without a reported locomotive.
    press("TrainSpeedUp");
    EXPECT_EQ(ctrl->currentActiveLocomotor.get(), nullptr);
}

TEST_F(RunModeTest, BlockReportsMoveTheMarkerAndColourTheFollowedTrain) {
    place("rail_train@2@N", 3);
    place("rail_train@2@N", 6);
    build();
    ctrl->updateStationPanel = false; // the reports below are the test's own
    // The built locomotives would go on reporting their own blocks as they run and move the
    // markers between the checks, so each one is silenced.
    for (auto& l : ctrl->builtLocomotives()) l->getComponent<SplineWalker>()->m_updateStationPanel = false;
    // A report is the locomotive's name, a hash sign and the cell number. The first valid one also
    // makes that locomotive the current one.
    ctrl->gotTrainChangeRailBlock("trainLocomotor_3#5");
    EXPECT_TRUE(marker(5)->enabled());
    EXPECT_EQ(marker(5)->color, engine::Color::red());
    EXPECT_EQ(ctrl->currentActiveLocomotor->name, "trainLocomotor_3");
    // Moving from 5 to 6 switches the old marker off as well as the new one on, which works
    // because the controller remembers each vehicle's previous cell.
    ctrl->gotTrainChangeRailBlock("trainLocomotor_3#6");
    EXPECT_FALSE(marker(5)->enabled());
    EXPECT_TRUE(marker(6)->enabled());
    ctrl->gotTrainChangeRailBlock("trainLocomotor_6#7");
    // Red belongs to the train the camera follows, the one from the lowest cell, 3. The train from
    // cell 6 gets yellow.
    EXPECT_EQ(marker(7)->color, engine::Color::yellow());
    // A cell the panel lacks, a stranger, or a damaged report changes nothing.
    ctrl->gotTrainChangeRailBlock("trainLocomotor_3#99");
    ctrl->gotTrainChangeRailBlock("trainLocomotor_9#2");
    ctrl->gotTrainChangeRailBlock("trainLocomotor_3#x");
    ctrl->gotTrainChangeRailBlock("nohash");
    EXPECT_TRUE(marker(6)->enabled());
    EXPECT_FALSE(marker(2)->enabled());
    // The stored cell must survive the bad reports too; otherwise the next good report would
    // switch off the wrong marker and leave 6 lit.
    EXPECT_EQ(ctrl->playerVehiclesData[0].previousPos, 6);
}

TEST_F(RunModeTest, SpeedButtonsStepByFiveBetweenZeroAndFiftyFive) {
    place("rail_train@2@N", 3);
    build();
    GameObject* loco = ctrl->builtLocomotives()[0].get();
    // Set by hand, so the test need not wait for a block report; with no current locomotive the
    // buttons do nothing.
    ctrl->currentActiveLocomotor = loco;
    auto* walker = loco->getComponent<SplineWalker>();
    auto* sound = walker->soundController.get();
    ASSERT_NE(sound, nullptr);
    struct Step {
        float from;
        const char* button;
        float to;
        bool soundOn;
    };
    // Speeds are held between 0 and 55: 55 + 5 stays 55 and 4 - 5 gives 0. They are not rounded to
    // steps of five, so 4 goes to 9. The sound starts off before Up and on before Down. Up
    // switches it on unless the train was standing, so 0 to 5 stays silent, and Down switches it
    // off on reaching 0.
    const Step steps[] = {
        {0, "TrainSpeedUp", 5, false},   {5, "TrainSpeedUp", 10, true},   {50, "TrainSpeedUp", 55, true},
        {55, "TrainSpeedUp", 55, true},  {10, "TrainSpeedDown", 5, true}, {5, "TrainSpeedDown", 0, false},
        {0, "TrainSpeedDown", 0, false}, {4, "TrainSpeedUp", 9, true},    {4, "TrainSpeedDown", 0, false}};
    for (const Step& s : steps) {
        walker->speed = s.from;
        // The running sound starts as it was after the previous press of the same button.
        sound->setBackgroundSound(std::string(s.button) == "TrainSpeedDown");
        press(s.button);
        EXPECT_FLOAT_EQ(walker->speed, s.to) << s.from << " " << s.button;
        EXPECT_EQ(sound->backgroundPlaying(), s.soundOn) << s.from << " " << s.button;
    }
}

TEST_F(RunModeTest, SwitchArrowsFollowTheTableAtEverySetting) {
    struct Row {
        const char* part;
        SwitchState state;
        float z; // the arrow's turn about z, degrees in [0, 360)
    };
    // The angles follow a pattern: GoTurn is 90 minus 90 times the part's digit, and GoAhead is 90
    // more, both wrapped to 0..360. For digit 2, 90 - 180 = -90 gives 270, and 270 + 90 wraps to
    // 0.
    const Row rows[] = {{"railSwich_0", SwitchState::GoTurn, 90},  {"railSwich_0", SwitchState::GoAhead, 180},
                        {"railSwich_1", SwitchState::GoTurn, 0},   {"railSwich_1", SwitchState::GoAhead, 90},
                        {"railSwich_2", SwitchState::GoTurn, 270}, {"railSwich_2", SwitchState::GoAhead, 0},
                        {"railSwich_3", SwitchState::GoTurn, 180}, {"railSwich_3", SwitchState::GoAhead, 270}};
    // The number at the end of the block's name picks the cell, here cell 1, whose arrow is
    // fetched next.
    GameObject* block = w.world().createObject("railBlock_1");
    GameObject* arrow = cell(1)->find("New Sprite (1)");
    for (const Row& r : rows) {
        // The sprite on the cell decides which row applies, so swapping it tests each part without
        // building a layout.
        cell(1)->getComponent<engine::SpriteRenderer>()->sprite =
            w.world().resources().get<engine::Sprite>(std::string("RailAndRoadImages/") + r.part);
        // 45 is no value in the table, so an arrow left untouched fails its row. Resetting it each
        // time also shows that the angle is set outright and not added to the old one.
        arrow->setLocalEulerAngles({0, 0, 45});
        ctrl->updateSwitchRotaion(block, r.state);
        EXPECT_NEAR(std::fmod(angleOf(arrow) + 360.0f, 360.0f), r.z, 0.5f) << r.part << " " << int(r.state);
    }
    // A digit outside 0..3 and a setting outside the two leave the arrow alone.
    cell(1)->getComponent<engine::SpriteRenderer>()->sprite =
        w.world().resources().get<engine::Sprite>("RailAndRoadImages/basePlaneBordered");
    // The last row left the arrow at 270, so it is set back to 45 before checking that nothing
    // moves it.
    arrow->setLocalEulerAngles({0, 0, 45});
    ctrl->updateSwitchRotaion(block, SwitchState::GoTurn);
    // This goes through the overload that takes a switch message, with the setting and the block
    // packed together.
    ctrl->updateSwitchRotaion(OvRotateRailSwitch::SwitchMessageStruct{SwitchState(7), block});
    EXPECT_NEAR(angleOf(arrow), 45, 0.5f);
}

TEST_F(RunModeTest, TappingASwitchCellTwiceThrowsItAndBack) {
    place("railSwich_1", 1);
    place("rail_train@2@N", 3);
    build();
    GameObject* arrow = cell(1)->find("New Sprite (1)");
    EXPECT_TRUE(arrow->getComponent<engine::SpriteRenderer>()->enabled());
    EXPECT_NEAR(angleOf(arrow), 90, 0.5f); // turned +90 by the builder: the GoAhead arrow of "1"
    auto* sw = ctrl->listOfRotateSwitchController[0].ovRotateRailSwitchScript.get();
    // The same call that places a part while editing throws the switch in run mode. For part "1"
    // the arrow goes from 90 to 0 and back, as in the table of the previous test.
    ctrl->gotClickOnTrackPartContainer(cell(1));
    EXPECT_EQ(sw->switchState, SwitchState::GoTurn);
    EXPECT_NEAR(std::fmod(angleOf(arrow) + 360.0f, 360.0f), 0, 0.5f);
    ctrl->gotClickOnTrackPartContainer(cell(1));
    EXPECT_EQ(sw->switchState, SwitchState::GoAhead);
    EXPECT_NEAR(angleOf(arrow), 90, 0.5f);
    // While a camera slider is touched, taps do nothing.
    ctrl->OnSliderCameraZoomSliderPointerEnter();
    ctrl->gotClickOnTrackPartContainer(cell(1));
    // A third tap that got through would have thrown the switch to GoTurn.
    EXPECT_EQ(sw->switchState, SwitchState::GoAhead);
}

} // namespace
