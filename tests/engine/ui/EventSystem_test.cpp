// Pointer routing: the topmost widget under the pointer, canvas groups, drags, enter and exit.
#include <gtest/gtest.h>

#include "UIKit.h"

using namespace engine;
using namespace uitest;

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
