// Widgets, layout, hit testing, pointer routing and input latching, on hand-built canvases.
#include <sstream>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/script/Runner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

/// Counts calls that bindings and listeners make.
class UIProbe : public Component {
    RR_COMPONENT(UIProbe, Component)
public:
    int hits = 0;
    int lastNumber = 0;
    std::string lastName;
    void hit() { ++hits; }
    void number(int n) { lastNumber = n; }
    void named(GameObject* go) { lastName = go ? go->name : "none"; }
};
void UIProbe::bind(Binder<UIProbe>& b) {
    b.field("hits", &UIProbe::hits)
        .field("lastNumber", &UIProbe::lastNumber)
        .method("hit", &UIProbe::hit)
        .method("number", &UIProbe::number)
        .method("named", &UIProbe::named);
}
RR_REGISTER(UIProbe)

/// A draggable image that behaves as the editor's part images do: it stops blocking rays while
/// dragged, follows the pointer, and records what it was released over.
class UIDragProbe : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    RR_COMPONENT(UIDragProbe, Component)
public:
    std::vector<std::string> calls;
    std::string endedOver;
    void onBeginDrag(PointerEventData&) override {
        calls.push_back("begin");
        getComponent<CanvasGroup>()->blocksRaycasts = false;
    }
    void onDrag(PointerEventData& e) override {
        calls.push_back("drag");
        gameObject().setPosition({e.position.x, e.position.y, 0});
    }
    void onEndDrag(PointerEventData& e) override {
        calls.push_back("end");
        endedOver = e.pointerEnter ? e.pointerEnter->name : "none";
        getComponent<CanvasGroup>()->blocksRaycasts = true;
    }
};
void UIDragProbe::bind(Binder<UIDragProbe>&) {}
RR_REGISTER(UIDragProbe)

/// Records pointer presses on its object's collider.
class UIMouseProbe : public Component {
    RR_COMPONENT(UIMouseProbe, Component)
public:
    std::vector<std::string> calls;
    void onMouseDown() override { calls.push_back("down"); }
    void onMouseUp() override { calls.push_back("up"); }
};
void UIMouseProbe::bind(Binder<UIMouseProbe>&) {}
RR_REGISTER(UIMouseProbe)

/// A world with one root canvas on a 1280×720 screen.
struct UIScene {
    World w;
    GameObject* canvas;
    EventSystem* es;
    Input* input;

    UIScene() {
        canvas = w.createObject("Canvas");
        canvas->addComponent<Canvas>();
        es = w.service<EventSystem>();
        input = w.service<Input>();
        input->setScreenSize(1280, 720);
    }
    /// A widget with a rect: anchored at the parent's centre unless anchors are given.
    GameObject* widget(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, bool image = true) {
        GameObject* go = w.createObject(name, parent ? parent : canvas);
        auto* rt = go->addComponent<RectTransform>();
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(pos);
        if (image) go->addComponent<Image>();
        return go;
    }
    Button* button(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
        return widget(name, parent, pos, size)->addComponent<Button>();
    }
    bool press(GameObject* go) {
        std::string why;
        return es->click(*go, why);
    }
};

void expectRect(const Rect& r, Rect want, const std::string& what) {
    EXPECT_NEAR(r.x, want.x, 1e-3) << what;
    EXPECT_NEAR(r.y, want.y, 1e-3) << what;
    EXPECT_NEAR(r.width, want.width, 1e-3) << what;
    EXPECT_NEAR(r.height, want.height, 1e-3) << what;
}

void expectColor(Color c, Color want) {
    EXPECT_NEAR(c.r, want.r, 1e-5);
    EXPECT_NEAR(c.g, want.g, 1e-5);
    EXPECT_NEAR(c.b, want.b, 1e-5);
    EXPECT_NEAR(c.a, want.a, 1e-5);
}

} // namespace

// ---------------------------------------------------------------- layout

TEST(UILayout, AnchorsPivotAndScaleAtTwoScreenSizes) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        Rect at720, at1080; // screen rects on 1280×720 and 1920×1080 (scale 1.5)
    };
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {540, 310, 200, 100},
         {810, 465, 300, 150}},
        {"bottom-left corner, pivot at its corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {10, 20, 100, 50},
         {15, 30, 150, 75}},
        {"top-right corner, pivot at its corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 50},
         {1170, 660, 100, 50},
         {1755, 990, 150, 75}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -20},
         {20, 10, 1240, 700},
         {30, 15, 1860, 1050}},
        {"bottom bar, full width", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80}, {0, 0, 1280, 80}, {0, 0, 1920, 120}},
    };
    for (const Case& c : cases) {
        UIScene s;
        GameObject* go = s.w.createObject(c.name, s.canvas);
        auto* rt = go->addComponent<RectTransform>();
        rt->setAnchorMin(c.anchorMin);
        rt->setAnchorMax(c.anchorMax);
        rt->setPivot(c.pivot);
        rt->setSizeDelta(c.size);
        rt->setAnchoredPosition(c.pos);
        expectRect(rt->screenRect(), c.at720, std::string(c.name) + " at 720p");
        s.input->setScreenSize(1920, 1080);
        expectRect(rt->screenRect(), c.at1080, std::string(c.name) + " at 1080p");
        // The anchored position is kept across the change; the world position is screen pixels.
        EXPECT_EQ(rt->anchoredPosition(), c.pos) << c.name;
        EXPECT_NEAR(go->position().x, c.at1080.x + c.pivot.x * c.at1080.width, 1e-3) << c.name;
    }
}

TEST(UILayout, ChildrenNestAndMovingTheObjectMovesTheAnchoredPosition) {
    UIScene s;
    GameObject* panel = s.widget("Panel", nullptr, {100, 0}, {400, 200});
    GameObject* inner = s.widget("Inner", panel, {0, 0}, {50, 50});
    auto* innerRt = inner->getComponent<RectTransform>();
    innerRt->setAnchorMin({0, 1});
    innerRt->setAnchorMax({0, 1});
    innerRt->setPivot({0, 1});
    // The panel spans 540..940 by 260..460.
    expectRect(innerRt->screenRect(), {540, 410, 50, 50}, "top-left of the panel");

    // An object without a rect covers its parent's.
    GameObject* plain = s.w.createObject("Plain", panel);
    expectRect(*RectTransform::screenRectOf(*plain), {540, 260, 400, 200}, "stretch to parent");

    // Code moves the object in screen pixels (a drag following the pointer): the rect follows
    // and the anchored position is taken from the new place.
    inner->setPosition({600, 300, 0});
    expectRect(innerRt->screenRect(), {600, 250, 50, 50}, "moved");
    EXPECT_EQ(innerRt->anchoredPosition(), (Vec2{60, -160}));

    // Re-parenting keeps the place on screen.
    inner->setParent(s.canvas);
    expectRect(innerRt->screenRect(), {600, 250, 50, 50}, "re-parented");
    // Not under a canvas: no screen rect.
    GameObject* loose = s.w.createObject("Loose");
    EXPECT_FALSE(RectTransform::screenRectOf(*loose));
}

// ---------------------------------------------------------------- hit testing

TEST(UIHitTest, TopmostWidgetByCanvasOrderHierarchyAndBlocking) {
    UIScene s;
    Button* a = s.button("A", nullptr, {0, 0}, {200, 200});
    Button* b = s.button("B", nullptr, {160, 0}, {200, 200}); // a later sibling over A's right edge
    const Vec2 overlap{700, 360}, aOnly{560, 360};
    EXPECT_EQ(s.es->raycast(overlap), &b->gameObject());
    EXPECT_EQ(s.es->raycast(aOnly), &a->gameObject());
    auto all = s.es->raycastAll(overlap);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1], &a->gameObject());

    // A label on A is a child: a press on A still counts, and the label is what is hit.
    GameObject* label = s.w.createObject("Label", &a->gameObject());
    label->addComponent<Text>();
    EXPECT_EQ(s.es->raycast(aOnly), label);
    int clicks = 0;
    a->onClick.addListener([&] { ++clicks; });
    EXPECT_TRUE(s.press(&a->gameObject()));
    EXPECT_EQ(clicks, 1);

    // A panel over everything blocks presses, unless its group lets rays through or its image
    // does not catch them.
    GameObject* panel = s.widget("Panel", nullptr, {0, 0}, {1280, 720});
    std::string why;
    EXPECT_FALSE(s.es->click(a->gameObject(), why));
    EXPECT_NE(why.find("covered by /Canvas/Panel"), std::string::npos) << why;
    EXPECT_EQ(clicks, 1);
    auto* group = panel->addComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_TRUE(s.press(&a->gameObject()));
    group->blocksRaycasts = true;
    panel->getComponent<Image>()->raycastTarget = false;
    EXPECT_TRUE(s.press(&a->gameObject()));
    EXPECT_EQ(clicks, 3);

    // A canvas with a higher sorting order is on top even though it comes first in the hierarchy.
    GameObject* front = s.w.createObject("Front");
    front->setSiblingIndex(0);
    front->addComponent<Canvas>()->sortingOrder = 5;
    GameObject* cover = s.widget("Cover", front, {0, 0}, {100, 100});
    EXPECT_EQ(s.es->raycast({640, 360}), cover);
    front->getComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(s.es->raycast({640, 360}), label);

    // Inactive or not-interactable widgets do not react.
    b->gameObject().setActive(false);
    EXPECT_EQ(s.es->raycast(overlap), label);
    EXPECT_FALSE(s.es->click(b->gameObject(), why));
    a->interactable = false;
    EXPECT_FALSE(s.es->click(a->gameObject(), why));
    EXPECT_EQ(why, "it is not interactable");
    EXPECT_EQ(clicks, 3);
}

TEST(UIHitTest, CanvasGroupsInheritAlphaBlockingAndInteractability) {
    UIScene s;
    GameObject* outer = s.widget("Outer", nullptr, {0, 0}, {600, 400});
    GameObject* inner = s.widget("Inner", outer, {0, 0}, {300, 200});
    Button* button = s.button("Button", inner, {0, 0}, {100, 50});
    auto* og = outer->addComponent<CanvasGroup>();
    auto* ig = inner->addComponent<CanvasGroup>();
    og->alpha = 0.5f;
    ig->alpha = 0.5f;
    auto* image = button->gameObject().getComponent<Image>();
    image->color = Color{1, 1, 1, 0.8f};
    EXPECT_NEAR(image->drawColor().a, 0.2f, 1e-6);
    bool drawn = false;
    for (const UIDrawItem& d : s.es->drawList()) {
        if (d.graphic != image) continue;
        drawn = true;
        EXPECT_NEAR(d.color.a, 0.2f, 1e-6);
    }
    EXPECT_TRUE(drawn);

    og->interactable = false;
    EXPECT_FALSE(button->isInteractable());
    EXPECT_EQ(button->currentState(), Selectable::State::Disabled);
    s.w.runFrames(1);
    expectColor(image->tint, button->colors.disabledColor);
    ig->ignoreParentGroups = true; // the inner group stops the outer one's effect
    EXPECT_TRUE(button->isInteractable());
    s.w.runFrames(1);
    EXPECT_NEAR(image->drawColor().a, 0.4f, 1e-6);

    // Blocking is inherited: the outer group letting rays through frees the whole subtree,
    // so a press at the button reaches the widget behind it.
    ig->ignoreParentGroups = false;
    og->interactable = true;
    og->blocksRaycasts = false;
    EXPECT_EQ(s.es->raycast({640, 360}), nullptr);
    og->setEnabled(false); // a disabled group has no effect
    EXPECT_EQ(s.es->raycast({640, 360}), &button->gameObject());
}

// ---------------------------------------------------------------- buttons

TEST(UIButton, ColoursFollowThePointerAndClicksCallBindingsThenListeners) {
    UIScene s;
    Button* button = s.button("Button", nullptr, {0, 0}, {200, 80});
    GameObject* receiver = s.w.createObject("Receiver");
    auto* probe = receiver->addComponent<UIProbe>();
    button->onClick.bindings = {{receiver, "UIProbe", "hit", {}},
                                {receiver, "UIProbe", "named", Value(Value::ObjectRef(&button->gameObject()))},
                                {receiver, "", "number", Value(7)}};
    std::vector<std::string> order;
    button->onClick.addListener([&] { order.push_back("listener:" + std::to_string(probe->hits)); });
    button->colors.highlightedColor = Color{1, 1, 0, 1};
    button->colors.pressedColor = Color{1, 0, 0, 1};
    button->colors.selectedColor = Color{0, 0, 1, 1};
    auto* image = button->gameObject().getComponent<Image>();
    ASSERT_EQ(button->targetGraphic.get(), image); // taken from the object when left empty

    GameObject* go = &button->gameObject();
    const Vec2 c{640, 360};
    s.es->pointerMove(c, go);
    expectColor(image->tint, Color{1, 1, 0, 1});
    s.es->pointerPress(c, go);
    expectColor(image->tint, Color{1, 0, 0, 1});
    EXPECT_EQ(probe->hits, 0); // the click waits for the release
    s.es->pointerRelease(c, go);
    EXPECT_EQ(probe->hits, 1);
    EXPECT_EQ(probe->lastName, "Button");
    EXPECT_EQ(probe->lastNumber, 7);
    EXPECT_EQ(order, std::vector<std::string>{"listener:1"}); // bindings run before listeners
    s.es->pointerLeave();
    expectColor(image->tint, Color{0, 0, 1, 1}); // pressed last: selected
    s.es->setSelected(nullptr);
    expectColor(image->tint, button->colors.normalColor);

    // Released elsewhere: no click.
    GameObject* other = s.widget("Other", nullptr, {400, 0}, {100, 100});
    s.es->pointerPress(c, go);
    s.es->pointerRelease({1040, 360}, other);
    EXPECT_EQ(probe->hits, 1);

    // A binding that cannot be called is reported and the others still run.
    logbuf::drain();
    button->onClick.bindings.insert(button->onClick.bindings.begin(), {receiver, "UIProbe", "nope", {}});
    button->press();
    EXPECT_EQ(probe->hits, 2);
    auto lines = logbuf::drain();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("[error] onClick: /Receiver UIProbe.nope not called"), std::string::npos)
        << lines.front();
}

// ---------------------------------------------------------------- sliders and toggles

TEST(UISlider, ClampsRoundsAndReportsChangesFromCodeAndPointer) {
    UIScene s;
    GameObject* go = s.widget("Slider", nullptr, {0, 0}, {400, 40});
    auto* slider = go->addComponent<Slider>();
    GameObject* receiver = s.w.createObject("Receiver");
    auto* probe = receiver->addComponent<UIProbe>();
    slider->onValueChanged.bindings = {{receiver, "UIProbe", "hit", {}}}; // no argument: called bare
    std::vector<float> seen;
    slider->onValueChanged.addListener([&](float v) { seen.push_back(v); });

    slider->setMaxValue(10);
    struct Step {
        float set;
        bool whole;
        float want;
    };
    const Step steps[] = {{4.5f, false, 4.5f}, {42, false, 10}, {-3, false, 0}, {-3, false, 0}, {6.6f, true, 7}};
    for (const Step& st : steps) {
        slider->setWholeNumbers(st.whole);
        slider->setValue(st.set);
        EXPECT_EQ(slider->value(), st.want) << st.set;
    }
    EXPECT_EQ(seen, (std::vector<float>{4.5f, 10, 0, 7})); // the repeated 0 is no change
    EXPECT_EQ(probe->hits, 4);
    slider->setValueWithoutNotify(3);
    EXPECT_EQ(probe->hits, 4);

    // Pressing and dragging set the value from the pointer's place along the slider (440..840).
    slider->setWholeNumbers(false);
    s.es->pointerPress({540, 360}, go);
    EXPECT_NEAR(slider->value(), 2.5f, 1e-4);
    s.es->pointerDragTo({740, 360}, go); // no drag threshold for sliders
    EXPECT_NEAR(slider->value(), 7.5f, 1e-4);
    s.es->pointerDragTo({2000, 360}, go);
    EXPECT_EQ(slider->value(), 10);
    s.es->pointerRelease({2000, 360}, nullptr);

    slider->interactable = false;
    s.es->pointerPress({440, 360}, go);
    EXPECT_EQ(slider->value(), 10);
}

TEST(UISlider, SceneFilesSetValueAndRangeInAnyOrderAndBindWithoutArgument) {
    TestWorld t;
    t.loadJson(R"({"scene": "SliderFile", "objects": [
      {"name": "Receiver", "components": [{"type": "UIProbe"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Slider", "components": [
          {"type": "RectTransform", "sizeDelta": [400, 40]},
          {"type": "Slider", "value": 6, "maxValue": 8, "wholeNumbers": true,
           "onValueChanged": [{"target": {"ref": "/Receiver"}, "component": "UIProbe", "method": "hit"}]}]},
        {"name": "Toggle", "components": [{"type": "Image"},
          {"type": "Toggle", "isOn": false,
           "onValueChanged": [{"target": {"ref": "/Receiver"}, "component": "UIProbe", "method": "number",
                               "argument": 3}]}]}]}]})");
    EXPECT_EQ(t.get<float>("/Canvas/Slider", "Slider.value"), 6);
    EXPECT_EQ(t.get<int>("/Receiver", "UIProbe.hits"), 0); // loading is no change
    EXPECT_EQ(t.getJson("/Canvas/Slider", "Slider.onValueChanged"),
              nlohmann::json::parse(R"([{"target": "/Receiver", "component": "UIProbe", "method": "hit",
                                         "argument": null}])"));
    t.set("/Canvas/Slider", "Slider.value", 2.4);
    EXPECT_EQ(t.get<float>("/Canvas/Slider", "Slider.value"), 2);
    EXPECT_EQ(t.get<int>("/Receiver", "UIProbe.hits"), 1);

    std::string why;
    ASSERT_TRUE(t.world().service<EventSystem>()->click(*t.find("/Canvas/Toggle"), why)) << why;
    EXPECT_TRUE(t.get<bool>("/Canvas/Toggle", "Toggle.isOn"));
    EXPECT_EQ(t.get<int>("/Receiver", "UIProbe.lastNumber"), 3);
}

TEST(UIImage, SceneFilesSetTheImageTypeAsImageType) {
    TestWorld t;
    ASSERT_TRUE(t.loadJson(R"({"scene": "BarFile", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Bar", "components": [{"type": "Image", "imageType": 3, "fillMethod": 0, "fillAmount": 0.25}]}]}]})"));
    auto* img = t.component<Image>("/Canvas/Bar");
    EXPECT_EQ(img->type, Image::Type::Filled);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.25f);
    EXPECT_EQ(t.get<int>("/Canvas/Bar", "Image.type"), 3);
}

// ---------------------------------------------------------------- dragging

TEST(UIDrag, EndsOverWhatLiesUnderThePointer) {
    UIScene s;
    GameObject* trash = s.widget("trash", nullptr, {400, 0}, {150, 150});
    GameObject* part = s.widget("part", nullptr, {-400, 0}, {80, 80});
    part->addComponent<CanvasGroup>();
    auto* probe = part->addComponent<UIDragProbe>();

    std::string why;
    ASSERT_TRUE(s.es->dragTo(*part, *trash, why)) << why;
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"begin", "drag", "end"}));
    EXPECT_EQ(probe->endedOver, "trash"); // the part itself lets rays through while dragged
    EXPECT_EQ(EventSystem::centreOf(*part)->x, 1040);

    // The same through real pointer events: nothing moves until the threshold is passed.
    probe->calls.clear();
    s.input->pushPointerDown({1040, 360});
    s.w.runFrames(1);
    s.input->pushPointerMove({1044, 360});
    s.w.runFrames(1);
    EXPECT_TRUE(probe->calls.empty());
    s.input->pushPointerMove({240, 360});
    s.w.runFrames(1);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"begin", "drag"}));
    s.input->pushPointerUp({240, 360});
    s.w.runFrames(1);
    EXPECT_EQ(probe->calls.back(), "end");
    EXPECT_EQ(probe->endedOver, "none"); // nothing there catches rays
}

TEST(UIEvents, EnterExitReachTriggersUpTheHierarchy) {
    UIScene s;
    GameObject* panel = s.widget("Panel", nullptr, {0, 0}, {400, 400}, false);
    auto* trigger = panel->addComponent<EventTrigger>();
    GameObject* receiver = s.w.createObject("Receiver");
    auto* probe = receiver->addComponent<UIProbe>();
    trigger->pointerEnter.bindings = {{receiver, "UIProbe", "number", Value(1)}};
    trigger->pointerExit.bindings = {{receiver, "UIProbe", "number", Value(2)}};
    trigger->pointerDown.bindings = {{receiver, "UIProbe", "hit", {}}};
    GameObject* icon = s.widget("Icon", panel, {0, 0}, {50, 50});

    // Entering the child enters the panel too; moving between them does not leave the panel.
    s.es->pointerMove({640, 360}, icon);
    EXPECT_EQ(probe->lastNumber, 1);
    probe->lastNumber = 0;
    s.es->pointerMove({500, 360}, panel);
    EXPECT_EQ(probe->lastNumber, 0);
    s.es->pointerPress({640, 360}, icon); // the icon has no handler: the panel's trigger takes it
    EXPECT_EQ(probe->hits, 1);
    s.es->pointerRelease({640, 360}, icon);
    s.es->pointerLeave();
    EXPECT_EQ(probe->lastNumber, 2);
}

// ---------------------------------------------------------------- text fields

TEST(UIInputField, TypingWhileFocusedAndEndingTheEdit) {
    UIScene s;
    GameObject* go = s.widget("Field", nullptr, {0, 0}, {300, 40});
    auto* field = go->addComponent<InputField>();
    GameObject* label = s.w.createObject("Label", go);
    field->textComponent = label->addComponent<Text>();
    field->characterLimit = 6;
    std::vector<std::string> ended;
    field->onEndEdit.addListener([&](const std::string& t) { ended.push_back(t); });

    ASSERT_TRUE(s.press(go));
    EXPECT_TRUE(field->isFocused());
    s.input->pushText("Track 12");
    s.w.runFrames(1);
    EXPECT_EQ(field->text(), "Track ");
    s.input->pushKeyDown("backspace");
    s.w.runFrames(1);
    EXPECT_EQ(field->text(), "Track");
    EXPECT_EQ(label->getComponent<Text>()->text, "Track");
    s.input->pushKeyDown("return");
    s.w.runFrames(1);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"Track"});

    // A press elsewhere also ends an edit; a read-only field takes no typing.
    ASSERT_TRUE(s.press(go));
    field->readOnly = true;
    s.input->pushText("x");
    s.w.runFrames(1);
    GameObject* other = s.widget("Other", nullptr, {0, 200}, {100, 50});
    other->addComponent<Button>();
    ASSERT_TRUE(s.press(other));
    EXPECT_EQ(ended, (std::vector<std::string>{"Track", "Track"}));
}

// ---------------------------------------------------------------- scroll views

TEST(UIScrollRect, DragMovesContentWithinTheViewAndClipsHits) {
    UIScene s;
    GameObject* view = s.widget("View", nullptr, {0, 0}, {300, 300});
    auto* scroll = view->addComponent<ScrollRect>();
    scroll->horizontal = false;
    GameObject* content = s.widget("Content", view, {0, 0}, {300, 900}, false);
    auto* crt = content->getComponent<RectTransform>();
    crt->setAnchorMin({0, 1});
    crt->setAnchorMax({1, 1});
    crt->setPivot({0.5f, 1});
    crt->setSizeDelta({0, 900});
    scroll->content = crt;
    GameObject* item = s.widget("Item", content, {0, -400}, {300, 100}); // near the bottom, out of view
    item->addComponent<Button>();
    EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-5); // showing the top

    // Items outside the viewport are clipped away from hits.
    EXPECT_EQ(s.es->raycast({640, -340}), nullptr);
    std::string why;
    EXPECT_FALSE(s.es->click(*item, why));
    EXPECT_EQ(why, "it is scrolled out of the view of /Canvas/View");

    // Drag the content up by 200 pixels, then far beyond the end: it stops at the bottom.
    s.es->pointerPress({640, 300}, view);
    s.es->pointerDragTo({640, 520}, view);
    EXPECT_NEAR(crt->anchoredPosition().y, 220, 1e-3);
    s.es->pointerDragTo({640, 3000}, view);
    EXPECT_NEAR(crt->anchoredPosition().y, 600, 1e-3);
    EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-5);
    s.es->pointerRelease({640, 3000}, nullptr);
    EXPECT_TRUE(s.es->click(*item, why)) << why;

    scroll->setNormalizedPosition({0, 0.5f});
    EXPECT_NEAR(crt->anchoredPosition().y, 300, 1e-3);
}

// ---------------------------------------------------------------- input latching

TEST(UIInput, KeysWentDownForExactlyOneFrameAndTapsSpreadOverTwo) {
    World w;
    Input* in = w.service<Input>();
    in->pushKeyDown("Escape");
    EXPECT_FALSE(in->getKey("escape")); // latched at the start of the next frame
    w.runFrames(1);
    EXPECT_TRUE(in->getKeyDown("escape"));
    EXPECT_TRUE(in->getKeyDown("back"));
    EXPECT_TRUE(in->getKey("esc"));
    w.runFrames(1);
    EXPECT_FALSE(in->getKeyDown("escape"));
    EXPECT_TRUE(in->getKey("escape"));
    in->pushKeyDown("escape"); // held: no second "went down"
    w.runFrames(1);
    EXPECT_FALSE(in->getKeyDown("escape"));
    in->pushKeyUp("escape");
    w.runFrames(1);
    EXPECT_TRUE(in->getKeyUp("escape"));
    EXPECT_FALSE(in->getKey("escape"));
    w.runFrames(1);
    EXPECT_FALSE(in->getKeyUp("escape"));

    // A tap (down and up before one frame) is down in one frame and up in the next; the pointer too.
    in->pushKeyDown("j");
    in->pushKeyUp("j");
    in->pushPointerDown({10, 10});
    in->pushPointerUp({10, 10});
    w.runFrames(1);
    EXPECT_TRUE(in->getKeyDown("j") && in->getKey("j") && !in->getKeyUp("j"));
    EXPECT_TRUE(in->pointerWentDown());
    w.runFrames(1);
    EXPECT_TRUE(!in->getKeyDown("j") && !in->getKey("j") && in->getKeyUp("j"));
    EXPECT_TRUE(in->pointerWentUp() && !in->pointerHeld());

    logbuf::drain();
    EXPECT_FALSE(in->getKey("hyperspace"));
    auto lines = logbuf::drain();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[error] Input: there is no key named 'hyperspace'");
}

// ---------------------------------------------------------------- script commands

namespace {
/// Runs script lines on the world; the exit code.
int run(World& w, const std::string& lines) {
    std::ostringstream out, err;
    script::RunnerOptions opts;
    opts.out = &out;
    opts.err = &err;
    script::Runner runner(w, opts);
    return runner.runSource(lines, ".", "ui-test");
}
} // namespace

TEST(UICommands, PressReachesCollidersAndTheRealPointerToo) {
    UIScene s;
    GameObject* cell = s.w.createObject("Cell");
    cell->addComponent<BoxCollider>()->size = {2, 2, 2};
    auto* probe = cell->addComponent<UIMouseProbe>();
    EXPECT_EQ(run(s.w, "press /Cell"), 0);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(run(s.w, "press /Nowhere"), 2);
    s.w.createObject("Empty");
    EXPECT_EQ(run(s.w, "press /Empty"), 2); // neither a widget nor a collider

    // The pointer of a window goes through the main camera to the collider under it, on down
    // and on up, whatever the widgets above it do.
    GameObject* cam = s.w.createObject("Camera");
    cam->tag = "MainCamera";
    cam->addComponent<Camera>();
    cam->setPosition({0, 0, -10});
    probe->calls.clear();
    s.input->pushPointerDown({640, 360});
    s.w.runFrames(1);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"down"});
    s.input->pushPointerUp({0, 0});
    s.w.runFrames(1);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"down", "up"}));
}

TEST(UICommands, KeyTapIsDownOneFrameAndUpTheNext) {
    World w;
    Input* in = w.service<Input>();
    ASSERT_EQ(run(w, "key tap J"), 0);
    w.runFrames(1);
    EXPECT_TRUE(in->getKeyDown("j"));
    w.runFrames(1);
    EXPECT_TRUE(in->getKeyUp("j"));
    EXPECT_EQ(run(w, "key tap hyperspace"), 2);
    EXPECT_EQ(run(w, "key press j"), 2);
}
