// The framework's small UI components: sliding and animated panels, the named-message button,
// the cell forwarder, the drag handler and the screenshot key.
#include <gtest/gtest.h>

#include "editor/OnMouseEventController.h"
#include "editor/OvDragHandler.h"
#include "editor/OvGetScreenShoot.h"
#include "editor/OvTrainGameController.h"
#include "editor/OvUIButtonMessageForUUI.h"
#include "editor/OvUIDragAndHide.h"
#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

using namespace Ostrel::Ferrawick;
using engine::GameObject;

namespace {

// Two sliding panels (A lists B among the panels it closes), an animated "Settings" panel and a
// receiver that records what it is sent.
const char* kPanels = R"({
  "scene": "Panels",
  "objects": [
    {"name": "Receiver", "tag": "GameController", "components": [{"type": "OvTrainGameController"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "OpenA", "position": [0, 0, 0]}, {"name": "CloseA", "position": [400, 0, 0]},
      {"name": "PanelA", "position": [400, 0, 0], "components": [
        {"type": "RectTransform", "sizeDelta": [100, 100]},
        {"type": "OvUIDragAndHide", "moveMode": 0, "menuBlockerOpen": {"ref": "/Canvas/OpenA"},
         "menuBlockerClose": {"ref": "/Canvas/CloseA"}, "othersPanelToHide": [{"ref": "/Canvas/PanelB"}]}]},
      {"name": "PanelB", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]},
        {"type": "OvUIDragAndHide", "moveMode": 1, "menuBlockerOpen": {"ref": "/Canvas/OpenA"},
         "menuBlockerClose": {"ref": "/Canvas/CloseA"}}]},
      {"name": "PanelSettingsCam", "components": [{"type": "RectTransform"}, {"type": "Animator"},
        {"type": "OvUIDragAndHide", "useAnimations": true, "moveListClipsOpen": 2, "moveListClipsClose": 2},
        {"type": "AnimatedPanelPose", "openPosition": [10, 10], "closedPosition": [10, -400]}]},
      {"name": "Last"}
    ]}
  ]
})";

// Fixture for the panel tests: each test gets its own world built from kPanels, with console echo
// of the log off while it runs. The tests call a panel's methods directly, then look at its flags,
// which change at once, or run frames first where movement or a pose has to be applied.
class PanelTest : public ::testing::Test {
protected:
    // The frame after loading gives the components their first update before a test touches them.
    // A failed load is fatal here, so gtest skips the test body but still runs TearDown.
    void SetUp() override {
        engine::logbuf::setEcho(false);
        ASSERT_TRUE(w.loadJson(kPanels));
        w.frames(1);
    }
    void TearDown() override { engine::logbuf::setEcho(true); }
    // Takes the bare object name and looks it up under the Canvas, so it suits the three panels
    // there and not the Receiver, which is a root object.
    OvUIDragAndHide* panel(const std::string& n) { return w.component<OvUIDragAndHide>("/Canvas/" + n); }
    TestWorld w;
};

TEST_F(PanelTest, ASlidingPanelSlidesOpenAndIgnoresTogglesWhileMoving) {
    OvUIDragAndHide* a = panel("PanelA");
    // PanelA's JSON gives no moveSpeed, so 10 is the component's own default.
    EXPECT_FLOAT_EQ(a->moveSpeed, 10);
    // This matches the width in the panel's sizeDelta of [100, 100].
    EXPECT_FLOAT_EQ(a->WValue, 100);
    const float x0 = w.find("/Canvas/PanelA")->localPosition().x;
    a->gotButtonController();
    w.frames(3);
    EXPECT_TRUE(a->isMoveing);
    const float x1 = w.find("/Canvas/PanelA")->localPosition().x;
    EXPECT_LT(x1, x0); // right to left
    // Dividing by the number of fixed steps checks travel per step rather than per frame, so the
    // result does not hang on how many steps three frames take. Anything from 0.1 to 0.3 units per
    // step passes.
    EXPECT_NEAR((x0 - x1) / float(w.world().fixedStepCount()), 0.2f, 0.1f);
    // The slide is still under way, so this second toggle must neither turn it round nor cancel
    // it: open stays set and close stays clear.
    a->gotButtonController(); // ignored during the slide
    EXPECT_TRUE(a->open);
    EXPECT_FALSE(a->close);
}

TEST_F(PanelTest, OpeningAPanelClosesTheOpenOnesItListsAndDrawsThemOnTop) {
    OvUIDragAndHide* a = panel("PanelA");
    OvUIDragAndHide* b = panel("PanelB");
    // Marks B as open directly, without a slide. A closes just those listed panels that are open,
    // so without this line the toggle below would leave B alone.
    b->isOpen = true;
    a->gotButtonController();
    // The close request is visible as soon as A is toggled; no frame has run in between.
    EXPECT_TRUE(b->close);
    GameObject* canvas = w.find("/Canvas");
    // The last sibling is drawn on top. The scene ends with the object "Last", so finding PanelB
    // at the end proves that it was moved.
    EXPECT_EQ(canvas->children().back()->name, "PanelB");
    // A listed panel that is closed is neither toggled nor moved.
    b->close = false;
    b->isOpen = false;
    // Puts "Last" back at the end, index 5 of the six children, so that a wrong move of PanelB
    // would show in the check below.
    w.find("/Canvas/Last")->setSiblingIndex(int(canvas->childCount()) - 1);
    // A is still sliding open from the toggle above; both flags are cleared so that
    // closeOthersPanels runs from a resting, closed state.
    a->isMoveing = false;
    a->isOpen = false;
    a->closeOthersPanels();
    EXPECT_FALSE(b->open || b->close);
    EXPECT_EQ(canvas->children().back()->name, "Last");
    // Left-to-right panels never move their markers.
    const auto open = w.find("/Canvas/OpenA")->localPosition();
    // B has moveMode 1 and names the same two markers as A, so a shift made here would also upset
    // A's slide.
    b->setPositionsController();
    EXPECT_EQ(w.find("/Canvas/OpenA")->localPosition(), open);
}

TEST_F(PanelTest, AnAnimatedSettingsPanelTellsTheControllerAndShowsItsPose) {
    OvUIDragAndHide* s = panel("PanelSettingsCam");
    // The scene gives clip index 2 for both directions, and the component turns it into state
    // names. They do not follow the object's name: the panel is PanelSettingsCam, the clips say
    // CarRace.
    EXPECT_EQ(s->currentAniOpen, "PanelSettingsCarRaceOpen");
    EXPECT_EQ(s->currentAniClose, "PanelSettingsCarRaceClose");
    auto* ctrl = w.component<OvTrainGameController>("/Receiver");
    GameObject* grid = w.world().createObject("Grid");
    GameObject* cell = w.world().createObject("base(0)", grid);
    auto* fwd = cell->addComponent<OnMouseEventController>();
    // The controller reaches the cell forwarders through this grid, so it must be set before the
    // panel is toggled. Opening the panel then switches the cell's forwarder off, and closing it
    // switches it on again.
    ctrl->baseStationController = grid;
    s->gotButtonController();
    EXPECT_TRUE(s->isOpen);
    EXPECT_EQ(w.component<engine::Animator>("/Canvas/PanelSettingsCam")->state, "PanelSettingsCarRaceOpen");
    EXPECT_FALSE(fwd->enabledCall);
    // The animator's state changes at once, but the position is applied during a frame, hence the
    // frame before each position check.
    w.frames(1);
    EXPECT_EQ(w.component<engine::RectTransform>("/Canvas/PanelSettingsCam")->anchoredPosition(),
              (engine::Vec2{10, 10}));
    // The forced call closes the panel because it is open at this point.
    s->gotButtonControllerF(true);
    EXPECT_FALSE(s->isOpen);
    EXPECT_TRUE(fwd->enabledCall);
    w.frames(1);
    EXPECT_EQ(w.component<engine::RectTransform>("/Canvas/PanelSettingsCam")->anchoredPosition(),
              (engine::Vec2{10, -400}));
    s->gotButtonControllerF(false); // closed already, or not forced: nothing
    EXPECT_FALSE(s->isOpen);
}

// The button's JSON names a function but no receiver, so the click has to find the menu through
// wantAutoFind. The picture starts hidden: the first click shows it, the second hides it, and a
// third from a disabled button must leave it hidden.
TEST(FrameworkWidgets, ForwardersSendByNameOnlyWhileEnabled) {
    engine::logbuf::setEcho(false);
    TestWorld w;
    ASSERT_TRUE(w.loadJson(R"({"scene": "F", "objects": [
      {"name": "Menu", "tag": "GameController", "components": [{"type": "MainMenuController",
        "trackEditorImage": {"ref": "/Picture"}}]},
      {"name": "Picture", "active": false},
      {"name": "ButtonViewCreateTrackEditor", "components": [{"type": "OvUIButtonMessageForUUI",
        "functionToCall": "gotButtonClick", "wantAutoFind": true}]},
      {"name": "ButtonPlayGameManualSetTheTrack", "components": [{"type": "OnMouseEventController"}]}]})"));
    w.frames(1);
    auto* button = w.component<OvUIButtonMessageForUUI>("/ButtonViewCreateTrackEditor");
    engine::PointerEventData e;
    button->onPointerClick(e);
    EXPECT_TRUE(w.find("/Picture")->activeSelf());
    button->onPointerClick(e);
    EXPECT_FALSE(w.find("/Picture")->activeSelf());
    button->setEnabled(false);
    button->onPointerClick(e);
    EXPECT_FALSE(w.find("/Picture")->activeSelf());
    // The menu's name for the fixed mode ends with a space: without it nothing loads.
    w.component<OnMouseEventController>("/ButtonPlayGameManualSetTheTrack")->onMouseDown();
    w.frames(1);
    EXPECT_EQ(w.world().activeSceneName(), "F");
    // Renaming the object changes its path too, so the lookup on the next line needs the trailing
    // space as well.
    w.find("/ButtonPlayGameManualSetTheTrack")->name += " ";
    w.component<OnMouseEventController>("/ButtonPlayGameManualSetTheTrack ")->onMouseDown();
    w.frames(2);
    EXPECT_EQ(w.world().activeSceneName(), "CreateGameUsingCreatedTrack");
    // A plain TEST has no TearDown, so the echo is switched back on by hand.
    engine::logbuf::setEcho(true);
}

TEST(FrameworkWidgets, DroppedImagesGoToTheTrashOrIntoASlot) {
    engine::logbuf::setEcho(false);
    TestWorld w;
    // The raw string needs its own delimiter: the name slot(4) is followed by a quote, and that
    // pair of characters would end a plain raw string early.
    ASSERT_TRUE(w.loadJson(R"json({"scene": "D", "objects": [
      {"name": "Controller", "tag": "GameController"},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "List", "children": [{"name": "img", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"},
          {"type": "Image"}, {"type": "OvDragHandler"}]}]},
        {"name": "slot(4)", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "trashArea", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]})json"));
    w.frames(1);
    auto* drag = w.component<OvDragHandler>("/Canvas/List/img");
    engine::PointerEventData e;
    // Starting the drag lifts the image out of List to sit directly under the Canvas, which is why
    // the next line looks for it at /Canvas/img.
    drag->onBeginDrag(e);
    EXPECT_EQ(OvDragHandler::itemBeingDragged.get(), w.find("/Canvas/img"));
    EXPECT_NE(w.find("/Canvas/List/propImage"), nullptr); // a fresh copy stays in the list
    // No real pointer moves here, so the test states what lies under it. The drop handler decides
    // by this object: a slot takes the image, the trash destroys it.
    e.pointerEnter = w.find("/Canvas/slot(4)");
    drag->onEndDrag(e);
    EXPECT_EQ(OvDragHandler::itemBeingDragged.get(), nullptr);
    // The image takes over the slot's number: "img" dropped into "slot(4)" becomes "img(4)".
    EXPECT_NE(w.find("/Canvas/slot(4)/img(4)"), nullptr);
    EXPECT_FALSE(drag->renewImage);
    // The copy left in the list carries its own drag handler, so it can be dragged in turn.
    auto* copy = w.component<OvDragHandler>("/Canvas/List/propImage");
    copy->onBeginDrag(e);
    e.pointerEnter = w.find("/Canvas/trashArea");
    copy->onEndDrag(e);
    // The check waits a frame for the destruction to take effect. It looks directly under the
    // Canvas, where the drag had put the copy.
    w.frames(1);
    EXPECT_EQ(w.find("/Canvas/propImage"), nullptr);
    engine::logbuf::setEcho(true);
}

TEST(FrameworkWidgets, ScreenshotNamesCountUpPerReleaseOfJ) {
    engine::logbuf::setEcho(false);
    TestWorld w;
    ASSERT_TRUE(w.loadJson(
        R"({"scene": "MainMenu", "objects": [{"name": "Shots", "components": [{"type": "OvGetScreenShoot"}]}]})"));
    w.frames(1);
    auto* shots = w.component<OvGetScreenShoot>("/Shots");
    // Asking for the name does not use it up: the counter still stands at 0 afterwards, as the
    // final count of 3 shows.
    EXPECT_EQ(shots->nextFileName(), "_Screenshot_1280_720__MainMenu_0.png");
    auto* in = w.world().service<engine::Input>();
    // Press and release fall in separate frames, so each is seen on its own. Three rounds must
    // give 3; counting both edges would give 6.
    for (int i = 0; i < 3; ++i) {
        in->pushKeyDown("j");
        w.frames(1);
        in->pushKeyUp("j");
        w.frames(1);
    }
    EXPECT_EQ(shots->progr, 3);
    EXPECT_EQ(shots->nextFileName(), "_Screenshot_1280_720__MainMenu_3.png");
    engine::logbuf::setEcho(true);
}

} // namespace
