// Filling slots from a track file: grid mode (pictures onto cells, matched by texture name),
// slot mode (copies of the matching image), and the form that takes sprites.
#include <gtest/gtest.h>

#include "editor/CommonStaticData.h"
#include "editor/CreatedRoadsAPI.h"
#include "editor/OvDragHandler.h"
#include "editor/OvOnCreateBaseController.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestWorld.h"

using TrackType = CreatedRoadsAPI::TrackTypeAPI;
using engine::GameObject;

namespace {

// The differences between the objects matter: only slot(1) has a box, and only image "a" has a
// drag handler. Both images use the picture under the longer "RailAndRoadImages/" name, while the
// declared resource is plain "railCurve_0", so the tests can tell from the sprite name which
// source a slot was filled from.
const char* kSlots = R"j({"scene": "Slots",
  "resources": {"railCurve_0": {"type": "Sprite", "width": 128, "height": 128, "color": [1, 0, 0, 1]}},
  "objects": [
  {"name": "slot(1)", "components": [{"type": "SpriteRenderer"}, {"type": "OvOnCreateBaseController"},
    {"type": "BoxCollider2D", "size": [1, 1]}]},
  {"name": "slot(2)", "components": [{"type": "SpriteRenderer"}, {"type": "OvOnCreateBaseController"}]},
  {"name": "Images", "children": [
    {"name": "a", "components": [{"type": "Image", "sprite": {"resource": "RailAndRoadImages/railCurve_0"}}, {"type": "OvDragHandler"}]},
    {"name": "b", "components": [{"type": "Image", "sprite": {"resource": "RailAndRoadImages/railCurve_0"}}]}]}]})j";

class TrackImagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::logbuf::setEcho(false);
        ASSERT_TRUE(w.loadJson(kSlots));
        w.frames(1);
        // The second line carries an extra field after the part name, which must not spoil the
        // match. The third names a slot the scene does not have and must be passed over.
        CommonStaticData::saveStringList({"slot(1)#railCurve_0", "slot(2)#railCurve_0#extra", "slot(7)#railCurve_0"},
                                         "RailAndRoad_slots");
        // Order matters for slot mode, which takes the first image that matches.
        images = {w.find("/Images/a"), w.find("/Images/b")};
    }
    void TearDown() override { engine::logbuf::setEcho(true); }
    std::string spriteOf(const std::string& slot) {
        auto* r = w.component<engine::SpriteRenderer>(slot);
        // Empty text stands for a slot without a picture.
        return r->sprite ? r->sprite->name : std::string();
    }
    TestWorld w;
    std::vector<GameObject*> images;
};

TEST_F(TrackImagesTest, GridModePutsThePartsPictureOnEachSlot) {
    CreatedRoadsAPI::createTrackImagesFromFile("RailAndRoad_slots", images, "slot", false, ' ', false,
                                               TrackType::RailAndRoad);
    EXPECT_EQ(spriteOf("/slot(1)"), "RailAndRoadImages/railCurve_0");
    EXPECT_EQ(spriteOf("/slot(2)"), "RailAndRoadImages/railCurve_0");
    // isEmpty going false marks the slot as taken; the sprite form below leaves it true.
    EXPECT_FALSE(w.component<Ostrel::Ferrawick::OvOnCreateBaseController>("/slot(1)")->isEmpty);
    EXPECT_EQ(w.find("/slot(1)")->localScale(), (engine::Vec3{1, 1, 1}));
    // A city road's slots take the sprite named like the part, doubled, with a smaller box.
    CreatedRoadsAPI::createTrackImagesFromFile("RailAndRoad_slots", images, "slot", false, ' ', false,
                                               TrackType::SimpleCityRoad);
    EXPECT_EQ(w.find("/slot(1)")->localScale(), (engine::Vec3{2, 2, 2}));
    // 2.56 at the doubled scale comes to 5.12, the size the sprite form gives a RailAndRoad slot
    // at scale 1.
    EXPECT_EQ(w.component<engine::BoxCollider2D>("/slot(1)")->size, (engine::Vec2{2.56f, 2.56f}));
    // The short name shows that the sprite was looked up by part name instead of copied from the
    // images passed in.
    EXPECT_EQ(spriteOf("/slot(1)"), "railCurve_0");
}

TEST_F(TrackImagesTest, SlotModeCopiesTheFirstMatchingImageIntoTheSlot) {
    CreatedRoadsAPI::createTrackImagesFromFile("RailAndRoad_slots", images, "slot", true, ' ', true,
                                               TrackType::RailAndRoad);
    // The copy is named after the slot's number and placed under the slot.
    GameObject* copy = w.find("/slot(1)/propImage(1)");
    ASSERT_NE(copy, nullptr);
    // Only "a" has this handler, so finding it on the copy also shows which image was copied. The
    // flag must be off on the copy.
    EXPECT_FALSE(copy->getComponent<Ostrel::Ferrawick::OvDragHandler>()->renewImage);
    // Both images match the part, yet only one copy may be made.
    EXPECT_EQ(w.find("/slot(1)")->childCount(), 1u);
    EXPECT_EQ(spriteOf("/slot(1)"), ""); // the slot's own picture is left alone
}

TEST_F(TrackImagesTest, TheSpriteFormSetsPicturesButNotTheFlag) {
    auto sprite = w.world().resources().get<engine::Sprite>("RailAndRoadImages/railCurve_0");
    // The vector type is spelled out so that the overload taking sprites is chosen, not the one
    // taking objects.
    CreatedRoadsAPI::createTrackImagesFromFile("RailAndRoad_slots", std::vector<engine::SpriteRef>{sprite}, "slot",
                                               false, ' ', false, TrackType::RailAndRoad);
    EXPECT_EQ(spriteOf("/slot(2)"), "RailAndRoadImages/railCurve_0");
    // Code that relies on isEmpty will still see the slot as free after this form, even though it
    // shows a picture.
    EXPECT_TRUE(w.component<Ostrel::Ferrawick::OvOnCreateBaseController>("/slot(2)")->isEmpty);
    EXPECT_EQ(w.component<engine::BoxCollider2D>("/slot(1)")->size, (engine::Vec2{5.12f, 5.12f}));
    // A missing file is reported and changes nothing.
    engine::logbuf::drain();
    CreatedRoadsAPI::createTrackImagesFromFile("RailAndRoad_none", images, "slot", false, ' ', false,
                                               TrackType::RailAndRoad);
    bool reported = false;
    for (const auto& l : engine::logbuf::drain())
        reported = reported || l.find("RailAndRoad_none") != std::string::npos;
    EXPECT_TRUE(reported);
}

} // namespace
