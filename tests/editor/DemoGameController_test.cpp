// The two play modes on small built-in collections: building a chosen or fixed track, the list of
// tracks with their thumbnails, and the station panel that can be hidden.
#include <gtest/gtest.h>

#include "editor/DemoGameController.h"
#include "editor/RailPartCatalogue.h"
#include "engine/Log.h"
#include "engine/Png.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "rail/SplineWalker.h"
#include "support/TestWorld.h"

using namespace Ostrel::Ferrawick;
using engine::GameObject;

namespace {

// The objects come back joined by commas without enclosing brackets, so the caller supplies the
// array; cells(4) gives base(0) to base(3), and 0 gives an empty string. The raw strings use the
// delimiter j because their text contains a closing bracket followed by a quote, which would end a
// plain raw string early.
std::string cells(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        if (i) out += ",";
        out += R"j({"name": "base()j" + std::to_string(i) + R"j()", "components": [{"type": "SpriteRenderer"},
          {"type": "OvOnCreateBaseController"}, {"type": "OnMouseEventController", "functionToCall": "gotClickOnTrackPartContainer"}],
          "children": [{"name": "New Sprite", "components": [{"type": "SpriteRenderer", "enabled": false}]},
                       {"name": "New Sprite (1)", "components": [{"type": "SpriteRenderer", "enabled": false}]}]})j";
    }
    return out;
}

// Encodes a real 2 by 2 picture, 16 bytes being four for each of its four pixels, and writes the
// PNG as decimal numbers ready for a JSON array.
std::string pngBytes() {
    std::vector<uint8_t> png;
    engine::encodePng(2, 2, std::vector<uint8_t>(16, 200), png);
    std::string out;
    // The test for an empty string runs before the append, so only the first number goes without a
    // comma. Each byte is promoted to an integer, so it is written as a number and not as a
    // character.
    for (uint8_t b : png) out += (out.empty() ? "" : ",") + std::to_string(b);
    return out;
}

// A scene of `type` over a 4-cell grid and the given collection entries.
std::string scene(const std::string& type, const std::string& entries, const std::string& extra = "") {
    // Both arguments are pasted into the JSON as they are. The entries must be objects separated
    // by commas, or nothing for an empty collection; the extra text follows the last property of
    // the component, so it has to begin with its own comma. The panel starts inactive, which lets
    // a test see it being shown.
    return R"({"scene": "Demo", "objects": [
      {"name": "Panel", "active": false},
      {"name": "Grid", "children": [)" +
           cells(4) + R"(]},
      {"name": "Tracks", "components": [{"type": "OvTracksContainerScriptable", "tracksDataList": [)" +
           entries + R"(]}]},
      {"name": "GameController", "tag": "GameController", "components": [{"type": ")" +
           type + R"(",
        "tracksDataContainer": {"ref": "/Tracks", "component": "OvTracksContainerScriptable"},
        "carPrefab": {"resource": "RailFramework/Car"}, "trainPrefab": {"resource": "RailFramework/trainLocomotor"},
        "vagonPrefab": {"resource": "RailFramework/trainVagon"}, "MainCameraTrainPrefab": {"resource": "RailFramework/TrainCamera"},
        "CompleteRealBaseTrack": {"resource": "RailFramework/CompleteRealBaseTrack"},
        "CameraStationPanel": {"ref": "/Panel"}, "baseStationController": {"ref": "/Grid"})" +
           extra + R"(}],
       "children": [{"name": "ContentCreatedassetDataRoot", "components": [{"type": "RectTransform"}]},
                    {"name": "Choice"}, {"name": "Game", "active": false}]}]})";
}

// Nothing is quoted or escaped here: the lines must arrive as quoted JSON strings with commas
// between them, the bytes as plain numbers. An empty argument leaves an empty array.
std::string entry(const std::string& name, const std::string& lines, const std::string& bytes) {
    return R"({"trackname": ")" + name + R"(", "TracksData": [)" + lines + R"(], "bytes": [)" + bytes + "]}";
}

// The x of the car's pose in cell i of row 0 (the car stands 6 m east of the cell's centre).
float railgridX(int i) { return Ostrel::Ferrawick::railgrid::anchorPosition(i).x + 6; }

// GoogleTest makes a new fixture object for each test, so the world and the scene loaded into it
// are not shared between tests. The log echo is not part of the fixture, which is why it has to be
// switched back on afterwards.
class DemoTest : public ::testing::Test {
protected:
    void SetUp() override { engine::logbuf::setEcho(false); }
    void TearDown() override { engine::logbuf::setEcho(true); }
    TestWorld w;
};

TEST_F(DemoTest, TheFixedModeBuildsItsTrackAtOnceAndSkipsLinesWithoutACell) {
    // Of the four lines two give a block: base(9) lies outside the 4-cell grid and "nothing" names
    // no part that can be built. The train line on cell 1 also yields one locomotive and one
    // wagon.
    const std::string lines =
        R"j("base(1)#rail_train@1@N", "base(2)#railSwich_3", "base(9)#railStraight_0", "base(3)#nothing")j";
    // Index 1 selects the second entry. The first has no lines, so any block found later shows
    // that the index was honoured.
    ASSERT_TRUE(w.loadJson(scene("DemoGameController", entry("a", "", "") + "," + entry("b", lines, ""),
                                 R"(, "trackIdxToUseInGame": 1, "removeTilesBasement": true)")));
    w.frames(2);
    auto* ctrl = w.component<DemoGameController>("/GameController");
    // This number does not follow from the grid, which has only four cells here.
    EXPECT_EQ(ctrl->numberOfTilesOnStationPanel(), 130);
    ASSERT_EQ(ctrl->builtBlocks().size(), 2u);
    EXPECT_EQ(ctrl->builtLocomotives().size(), 1u);
    EXPECT_EQ(ctrl->builtWagons().size(), 1u);
    EXPECT_FALSE(w.find("/railBlock_1/_canRemove")->activeSelf());
    ASSERT_EQ(ctrl->playerVehicles.size(), 1u);
    // Reports are ignored while the panel is hidden; the panel button shows it.
    ctrl->updateStationPanel = false;
    // The flag exists on the controller and on the locomotive's walker; both are cleared so that
    // the report below meets a panel that counts as hidden.
    ctrl->builtLocomotives()[0]->getComponent<SplineWalker>()->m_updateStationPanel = false;
    // The text before the # is the name of the locomotive built on cell 1.
    ctrl->gotTrainChangeRailBlock("trainLocomotor_1#2");
    EXPECT_EQ(ctrl->currentActiveLocomotor.get(), nullptr);
    // The click is told apart by the object's name alone, so a bare object with the right name
    // stands in for the real button.
    GameObject* b = w.world().createObject("ButtonStationPanel");
    ctrl->gotButtonClick(b);
    EXPECT_TRUE(w.find("/Panel")->activeSelf());
    // The same report as before: only the button press lies between the two, so the different
    // result comes from the panel's state.
    ctrl->gotTrainChangeRailBlock("trainLocomotor_1#2");
    EXPECT_EQ(ctrl->currentActiveLocomotor.get(), ctrl->builtLocomotives()[0].get());
}

TEST_F(DemoTest, TheChoiceListsTracksAndTheLastOfTwoNamesWins) {
    // The two tracks differ only in the cell they use, 0 or 3, so the number of the built block
    // tells which one was played.
    const std::string one = R"j("base(0)#rail_train@0@N")j", two = R"j("base(3)#rail_train@0@N")j";
    ASSERT_TRUE(w.loadJson(scene("DemoGameControllerWithChoice",
                                 entry("same", one, pngBytes()) + "," + entry("same", two, "1,2,3"),
                                 R"(, "ToPlayTrackDataItemPrefab": {"resource": "RailFramework/ToPlayTrackDataItem"},
                                    "CanvasTrackChoice": {"ref": "/GameController/Choice"}, "GameCanvas": {"ref": "/GameController/Game"})")));
    w.frames(1);
    auto* ctrl = w.component<DemoGameControllerWithChoice>("/GameController");
    const auto& items = w.find("/GameController/ContentCreatedassetDataRoot")->children();
    ASSERT_EQ(items.size(), 2u);
    auto* good = items[0]->find("ImageTrackType")->getComponent<engine::RawImage>();
    auto* bad = items[1]->find("ImageTrackType")->getComponent<engine::RawImage>();
    EXPECT_TRUE(good->enabled());
    EXPECT_EQ(good->texture->width, 2);
    EXPECT_FALSE(bad->enabled()); // not a PNG: no picture, the item stays playable
    EXPECT_EQ(items[1]->find("TextAssetName")->getComponent<engine::Text>()->text, "same");
    // The click carries the child named after the track, not the item. Both items hold the same
    // name, so even the first one leads to index 1, the later entry.
    ctrl->gotLoadAssetButtonClick(items[0]->find("same"));
    EXPECT_EQ(w.component<OvTracksContainerScriptable>("/Tracks")->activeTrackToPlay, 1);
    EXPECT_FALSE(w.find("/GameController/Choice")->activeSelf());
    EXPECT_TRUE(w.find("/GameController/Game")->activeSelf());
    // Choosing only selects the track and swaps the canvases; the blocks are looked for after
    // further frames.
    w.frames(2);
    ASSERT_EQ(ctrl->builtBlocks().size(), 1u);
    EXPECT_EQ(ctrl->builtBlocks()[0]->name, "railBlock_3");
    EXPECT_EQ(ctrl->builtBlocks()[0]->parent(), nullptr);
}

TEST_F(DemoTest, OfTwoCarStartsOnlyTheHigherCellsCarIsActivated) {
    // The line for cell 2 comes before the one for cell 0, so the result cannot be explained by
    // the last line winning: the car on the higher cell is the active one.
    ASSERT_TRUE(w.loadJson(scene("DemoGameController", entry("cars", R"j("base(2)#road_car", "base(0)#road_car")j", ""))));
    w.frames(2);
    auto* ctrl = w.component<DemoGameController>("/GameController");
    std::vector<GameObject*> cars;
    w.world().forEachObject([&](GameObject& g) {
        if (g.name == "Car(Clone)") cars.push_back(&g);
    });
    // Fatal on purpose, because the lines below index both entries.
    ASSERT_EQ(cars.size(), 2u);
    EXPECT_FALSE(cars[0]->activeSelf());
    EXPECT_TRUE(cars[1]->activeSelf());
    // A car alone is followed without gathering driven vehicles.
    EXPECT_TRUE(ctrl->playerVehicles.empty());
    EXPECT_EQ(ctrl->smoothFollowOnCamera->target.get(), cars[1]);
    EXPECT_NEAR(cars[1]->position().x, railgridX(2), 0.01);
}

TEST_F(DemoTest, AnEmptyCollectionShowsOneNoDataItem) {
    // Without the extra text the item prefab and the two canvases are left unset, so the
    // placeholder must appear without them.
    ASSERT_TRUE(w.loadJson(scene("DemoGameControllerWithChoice", "")));
    w.frames(1);
    const auto& items = w.find("/GameController/ContentCreatedassetDataRoot")->children();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->name, "CreatedAssetsItemNodata(Clone)");
}

} // namespace
