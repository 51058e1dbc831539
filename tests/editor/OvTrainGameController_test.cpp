// The track editor on a small fixture grid: placing and clearing, undo and redo, saving and
// loading stored tracks, the stored-track list, and building a layout into run mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "editor/CommonStaticData.h"
#include "editor/OvOnCreateBaseController.h"
#include "editor/OvTrainGameController.h"
#include "engine/Bindings.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "rail/SplineWalker.h"
#include "support/TestWorld.h"

using namespace Ostrel::Ferrawick;
using engine::GameObject;

namespace {

// Drives the controller by calling its click handlers directly: a palette object selects a part, a
// grid cell is tapped, and a button is known by its name. The controller is held as a plain
// pointer into the loaded scene, so after anything that loads the scene again a test must call
// reloadCtrl before using it.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::logbuf::setEcho(false);
        // Throws away lines logged earlier, so that they are not counted by a test that reads the
        // log.
        engine::logbuf::drain();
        w.frames(1);
        ctrl = w.component<OvTrainGameController>("/Editor");
        // A fatal failure in SetUp makes GoogleTest skip the test body, which would otherwise use
        // a null pointer.
        ASSERT_NE(ctrl, nullptr);
    }
    void TearDown() override { engine::logbuf::setEcho(true); }

    GameObject* cell(int i) { return w.find("/Grid/base(" + std::to_string(i) + ")"); }
    std::string part(int i) { return RailRunController::cellSpriteName(cell(i)); }
    // The flag is kept apart from the sprite that part() reads, so the tests check both to see
    // that they agree.
    bool empty(int i) { return cell(i)->getComponent<OvOnCreateBaseController>()->isEmpty; }
    void select(const std::string& p) { ctrl->gotClickOnTrackPartSelection(w.find("/Editor/Palette/part_" + p)); }
    void tap(int i) { ctrl->gotClickOnTrackPartContainer(cell(i)); }
    void place(const std::string& p, int i) {
        select(p);
        tap(i);
    }
    // The temporary object needs only the name. It is destroyed straight after the click, so
    // repeated presses leave no objects of the same name behind.
    void button(const std::string& name) {
        GameObject* b = w.world().createObject(name);
        ctrl->gotButtonClick(b);
        w.world().destroyImmediate(b);
    }
    // Binary mode keeps line ends as stored, which the byte comparisons rely on. A missing file
    // also reads as an empty string, so an empty result does not prove that the file exists.
    std::string file(const std::string& name) {
        std::ifstream in(w.dataDir() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The scene is replaced while frames run, so the frames come first and the lookup second; the
    // other order could fetch the controller of the old scene.
    void reloadCtrl() {
        w.frames(2);
        ctrl = w.component<OvTrainGameController>("/Editor");
    }

    TestWorld w{"editor/editor.json"};
    OvTrainGameController* ctrl = nullptr;
};

TEST_F(EditorTest, TapPlacesOnEmptyAndClearsOccupiedWhateverIsSelected) {
    // Nothing has been selected yet: this part is the choice the editor starts with.
    EXPECT_EQ(ctrl->currentSelectedTrackPartImage->shortName(), "railStraight_1");
    tap(2);
    EXPECT_EQ(part(2), "railStraight_1");
    EXPECT_FALSE(empty(2));
    select("railSwich_1");
    tap(2); // occupied: cleared, not replaced
    EXPECT_EQ(part(2), "basePlaneBordered");
    EXPECT_TRUE(empty(2));
    tap(2);
    EXPECT_EQ(part(2), "railSwich_1");
    // The selected entry is green, the others white.
    EXPECT_EQ(w.component<engine::Image>("/Editor/Palette/part_railSwich_1")->color, engine::Color::green());
    EXPECT_EQ(w.component<engine::Image>("/Editor/Palette/part_railStraight_1")->color, engine::Color::white());
}

TEST_F(EditorTest, OneCarStartAtATimeAndPicturesGrowToTheCell) {
    // The texture is fetched before any placing and looked at again afterwards, so the change from
    // 256 to 512 shows that the shared texture itself is resized, not a copy.
    auto tex = w.world().resources().get<engine::Sprite>("RailAndRoadImages/odd_train@2")->texture;
    ASSERT_EQ(tex->height, 256);
    place("road_car", 1);
    place("road_car", 5);
    EXPECT_EQ(part(1), "basePlaneBordered");
    EXPECT_TRUE(empty(1));
    EXPECT_EQ(part(5), "road_car");
    place("odd_train@2", 3);
    EXPECT_EQ(tex->width, 512);
    EXPECT_EQ(tex->height, 512);
}

TEST_F(EditorTest, UndoAndRedoPlacementsAndClearings) {
    place("road_car", 1);
    place("road_car", 4); // also clears the car at 1: one edit
    tap(4);               // clears
    // The three edits are the car on 1, the car on 4 together with the clearing of 1, and the
    // clearing of 4. The first undo therefore brings back the car on 4, and the second empties 4
    // and restores 1 in a single step.
    ASSERT_EQ(ctrl->undoCount(), 3);
    EXPECT_TRUE(ctrl->undoLastEdit());
    EXPECT_EQ(part(4), "road_car");
    EXPECT_TRUE(ctrl->undoLastEdit());
    EXPECT_EQ(part(4), "basePlaneBordered");
    EXPECT_EQ(part(1), "road_car");
    EXPECT_FALSE(empty(1));
    EXPECT_TRUE(ctrl->redoLastEdit());
    EXPECT_EQ(part(1), "basePlaneBordered");
    EXPECT_EQ(part(4), "road_car");
    // A new edit drops what could be redone.
    place("railStraight_1", 0);
    EXPECT_EQ(ctrl->redoCount(), 0);
    EXPECT_FALSE(ctrl->redoLastEdit());
    // Ctrl+Z from the keyboard.
    auto* in = w.world().service<engine::Input>();
    // Ctrl goes down before z, and the frame runs while both are held, so the editor sees the
    // combination. The undo takes back the latest edit, the part on cell 0.
    in->pushKeyDown("leftctrl");
    in->pushKeyDown("z");
    w.frames(1);
    in->pushKeyUp("z");
    in->pushKeyUp("leftctrl");
    w.frames(1);
    EXPECT_EQ(part(0), "basePlaneBordered");
}

TEST_F(EditorTest, HistoryIsBoundedAndClearedByPlay) {
    // Taps alternate between cells 0 and 1, and each one either places or clears, so each counts
    // as an edit. Five more than the limit are made, and the count must stop at the limit.
    for (std::size_t i = 0; i < OvTrainGameController::kUndoLimit + 5; ++i) tap(int(i % 2));
    EXPECT_EQ(std::size_t(ctrl->undoCount()), OvTrainGameController::kUndoLimit);
    // Play needs a train or a car; without one it only shows a message and nothing is built.
    place("rail_train@2@N", 6);
    button("ButtonCreateTrack");
    EXPECT_EQ(ctrl->undoCount(), 0);
}

TEST_F(EditorTest, CleanTrackEmptiesEveryCellAndPlayThenFindsNothing) {
    place("railStraight_1", 0);
    place("rail_train@2@N", 1);
    button("ButtonCleanTrack");
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(empty(i)) << i;
    button("ButtonCreateTrack");
    EXPECT_EQ(w.component<engine::Text>("/Editor/TextMessageOnGameSettings")->text,
              "Can Not Play, No Train Or Car Found!");
    EXPECT_EQ(ctrl->railGameMode, OvTrainGameController::RailGameMode::Setting);
    // Nothing was built and the cells keep their colour.
    EXPECT_EQ(cell(0)->getComponent<engine::SpriteRenderer>()->color, engine::Color::white());
    // Just over the six seconds after which a message is cleared.
    w.run(6.1);
    EXPECT_EQ(w.component<engine::Text>("/Editor/TextMessageOnGameSettings")->text, "");
}

TEST_F(EditorTest, AMessageIsClearedSixSecondsAfterTheEarlierOne) {
    auto* label = w.component<engine::Text>("/Editor/TextMessageOnGameSettings");
    ctrl->showMessage("first");
    w.run(3);
    ctrl->showMessage("second");
    EXPECT_EQ(label->text, "second");
    // The second message was shown at 3 s and is gone at 6.05 s, because the clearing started by
    // the first one still takes place. It is visible for about three seconds, not six.
    w.run(3.05);
    EXPECT_EQ(label->text, "");
}

TEST_F(EditorTest, SaveWritesTheCleanedNameAndRoundTripsByteForByte) {
    // The parts are placed in the order 4, 0, 7 while the file is expected in the order 0, 4, 7:
    // saving follows the cells, not the order of the edits.
    place("railSwich_1", 4);
    place("railStraight_1", 0);
    place("rail_train@2@N", 7);
    // Cleaning drops the spaces and the exclamation mark, and the track type is put in front,
    // which gives RailAndRoad_MyTrack1.
    ctrl->saveTrack("My Track 1!", CreatedRoadsAPI::TrackTypeAPI::RailAndRoad);
    const std::string saved = file("RailAndRoad_MyTrack1");
    EXPECT_EQ(saved, "base(0)#railStraight_1\nbase(4)#railSwich_1\nbase(7)#rail_train@2@N\n");
    EXPECT_TRUE(CommonStaticData::_fileExists("RailAndRoad_MyTrack1.png"));
    reloadCtrl(); // saving loads the scene again: an empty grid, the track in the list
    EXPECT_TRUE(empty(4));
    // The list item holds an object named after the stored file, and that name tells the load
    // handler which track to read.
    GameObject* load = w.world().find("RailAndRoad_MyTrack1");
    ASSERT_NE(load, nullptr);
    ctrl->gotLoadAssetButtonClick(load);
    auto* field = w.component<engine::InputField>("/Editor/InputFieldTrackName");
    EXPECT_EQ(field->text(), "MyTrack1");
    EXPECT_TRUE(field->readOnly);
    EXPECT_EQ(part(4), "railSwich_1");
    EXPECT_FALSE(empty(7));
    w.frames(1);
    // This save goes through the button, so the name comes from the field that loading filled in.
    // Nothing was edited in between, so the bytes must match the first save.
    button("ButtonSaveRailTrack");
    EXPECT_EQ(file("RailAndRoad_MyTrack1"), saved);
}

TEST_F(EditorTest, SavingAnEmptyGridWritesAnEmptyFileAndUnusableNamesChangeNothing) {
    ctrl->saveTrack("empty", CreatedRoadsAPI::TrackTypeAPI::KartTrack); // any type: a rail layout
    // Existence is checked on its own, because file() returns an empty string for a missing file
    // too.
    EXPECT_TRUE(CommonStaticData::_fileExists("RailAndRoad_empty"));
    EXPECT_EQ(file("RailAndRoad_empty"), "");
    reloadCtrl();
    // Taken before the two refused saves, so that the comparison below would show any file they
    // created, pictures included.
    const auto before = CommonStaticData::getAllDirFiles();
    place("railStraight_1", 0);
    ctrl->saveTrack("!!! ___", CreatedRoadsAPI::TrackTypeAPI::RailAndRoad); // nothing left after cleaning
    // Letters survive cleaning, so here it is the length alone that stops the save.
    ctrl->saveTrack(std::string(300, 'a'), CreatedRoadsAPI::TrackTypeAPI::RailAndRoad);
    EXPECT_EQ(w.component<engine::Text>("/Editor/TextMessageOnGameSettings")->text,
              "Can Not Save, The Name Is Too Long!");
    EXPECT_EQ(CommonStaticData::getAllDirFiles(), before);
    EXPECT_EQ(part(0), "railStraight_1"); // no reload: the layout is kept
}

TEST_F(EditorTest, ListShowsStoredTracksInFolderOrderWithThumbnails) {
    // Looks the list up again on each call, so it still works after the scene has been loaded anew
    // and the earlier objects are gone.
    auto items = [&] { return w.find("/Editor/ContentCreatedassetDataRoot")->children(); };
    ASSERT_EQ(items().size(), 1u);
    EXPECT_EQ(items()[0]->name, "CreatedAssetsItemNodata(Clone)");

    CommonStaticData::saveStringList({"base(1)#railStraight_1"}, "RailAndRoad_b");
    CommonStaticData::saveStringList({}, "RailAndRoad_a");
    CommonStaticData::saveStringList({}, "KartTrackData_x"); // another type: not listed
    std::ofstream(w.dataDir() / "RailAndRoad_b.png", std::ios::binary) << "not a png";
    w.world().loadScene("EditorFixture");
    reloadCtrl();
    // The expected order comes from the listing function itself, since the order in which a folder
    // returns its files is not something the test can fix.
    std::vector<std::string> expected;
    for (const auto& f : CreatedRoadsAPI::getSingleCreatedRoads(CreatedRoadsAPI::TrackTypeAPI::RailAndRoad))
        expected.push_back(f);
    ASSERT_EQ(items().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(items()[i]->find("TextAssetName")->getComponent<engine::Text>()->text, expected[i]);
        EXPECT_NE(items()[i]->find(expected[i]), nullptr);
        // A thumbnail that is not a PNG shows nothing; the list goes on.
        EXPECT_FALSE(items()[i]->find("ImageTrackType")->getComponent<engine::RawImage>()->enabled());
    }
}

TEST_F(EditorTest, LoadingKeepsOtherCellsAndSkipsDamagedLinesWithOneLogLineEach) {
    // Two of the six lines are good. The others fail in different ways: no separator, no cell
    // number, a cell that is not on the grid, and an unknown part.
    CommonStaticData::saveStringList({"base(1)#railStraight_1", "garbage", "base(#railSwich_1",
                                      "base(99)#railStraight_1", "base(2)#noSuchPart", "base(3)#railSwich_1"},
                                     "RailAndRoad_damaged");
    // Cell 5 is not mentioned in the stored track, so this car shows that loading does not clear
    // the grid first.
    place("road_car", 5);
    // Emptied just before loading, so the count below covers only what the load logs.
    engine::logbuf::drain();
    GameObject* load = w.world().createObject("RailAndRoad_damaged");
    ctrl->gotLoadAssetButtonClick(load);
    EXPECT_EQ(part(1), "railStraight_1");
    EXPECT_EQ(part(3), "railSwich_1");
    EXPECT_EQ(part(5), "road_car");
    EXPECT_TRUE(empty(2));
    int skipped = 0;
    for (const auto& line : engine::logbuf::drain())
        if (line.find("skipped the line") != std::string::npos) ++skipped;
    EXPECT_EQ(skipped, 4);
    w.frames(2);
}

TEST_F(EditorTest, PlayBuildsOneCellPerFrameThenRuns) {
    place("railStraight_1", 0);
    place("railSwich_1", 1);
    place("rail_train@2@N", 3);
    button("ButtonPlayTrack");
    EXPECT_EQ(w.component<engine::Text>("/Editor/TextMessageOnGameSettings")->text, "Loading...");
    // Cells are drawn at half opacity from the moment Play is accepted.
    EXPECT_EQ(cell(0)->getComponent<engine::SpriteRenderer>()->color, (engine::Color{1, 1, 1, 0.5f}));
    w.frames(3);
    EXPECT_EQ(ctrl->builtBlocks().size(), 2u); // cells 0 and 1, one per frame
    // Far more frames than the remaining parts need, so the last block is certain to stand. The
    // mode is still Setting then: running starts only after a further wait, which the next run of
    // 2.1 s covers.
    w.frames(140);
    ASSERT_EQ(ctrl->builtBlocks().size(), 3u);
    EXPECT_EQ(ctrl->railGameMode, OvTrainGameController::RailGameMode::Setting);
    w.run(2.1);
    EXPECT_EQ(ctrl->railGameMode, OvTrainGameController::RailGameMode::Running);
    ASSERT_EQ(ctrl->playerVehicles.size(), 1u);
    EXPECT_EQ(ctrl->playerVehicles[0]->name, "trainLocomotor_3");
    // The index is kept as text and is the number of the cell the train started on.
    EXPECT_EQ(ctrl->currentCameraIsOnTrainIdx, "3");
    EXPECT_FALSE(w.find("/GridCam")->activeSelf());
    ASSERT_EQ(ctrl->listOfRotateSwitchController.size(), 1u);
    EXPECT_EQ(ctrl->listOfRotateSwitchController[0].positionIdx, 1);
    // Blocks stand at the top level under their cell's name once the trains run.
    EXPECT_NE(w.find("/railBlock_1"), nullptr);
    // The station panel comes back over the running scene, drawing over it.
    button("ButtonViewStationController");
    EXPECT_TRUE(w.find("/GridCam")->activeSelf());
    EXPECT_EQ(w.component<engine::Camera>("/GridCam")->clearFlags, engine::CameraClearFlags::Nothing);
    // Taps now throw switches instead of placing parts.
    auto* sw = ctrl->listOfRotateSwitchController[0].ovRotateRailSwitchScript.get();
    tap(1);
    EXPECT_EQ(sw->switchState, OvRotateRailSwitch::SwitchState::GoTurn);
    EXPECT_EQ(part(1), "railSwich_1");
    tap(0); // not a switch: nothing
    EXPECT_EQ(part(0), "railStraight_1");
}

} // namespace

TEST(EditorKeys, TheKeyHelpListsUndoAndRedoAndAKeyThePlayerAddsDrivesThem) {
    // The lookup turns a pressed key into the key the scene's code reads: u becomes z in the
    // editor, y has no added key and stays itself, and in another scene u is left alone.
    engine::ControlsConfig c;
    c.keys["undo"] = {"u"};
    // The editor reads "z" and "y" (with Ctrl held): an added key reaches them as they are read.
    EXPECT_EQ(engine::boundKey("createTrackScenePlayMode", c, "u"), "z");
    EXPECT_EQ(engine::boundKey("createTrackScenePlayMode", c, "y"), "y");
    EXPECT_EQ(engine::boundKey("Level1", c, "u"), "u") << "the editor's table belongs to the editor";
    auto rows = engine::keyHelpRows("createTrackScenePlayMode", c);
    // The keys must match exactly, while the description is compared only at its start, so the
    // rest of the help text can change freely.
    auto listed = [&](const std::string& keys, const std::string& start) {
        return std::any_of(rows.begin(), rows.end(),
                           [&](const auto& r) { return r.first == keys && r.second.rfind(start, 0) == 0; });
    };
    // The built-in key comes first, followed by the one the player added.
    EXPECT_TRUE(listed("z / u", "Editor: with Ctrl held: take back"));
    EXPECT_TRUE(listed("y", "Editor: with Ctrl held: put it back"));
}
