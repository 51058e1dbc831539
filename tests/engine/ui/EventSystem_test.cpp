// Pointer routing: the topmost widget under the pointer, canvas groups, drags, enter and exit.
#include <gtest/gtest.h>

#include <functional>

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

    // A destroyed group stops counting; one added later counts at once.
    ig->interactable = false;
    EXPECT_FALSE(button->isInteractable());
    s.w.destroy(ig);
    s.w.runFrames(1); // removed at the frame's end
    EXPECT_TRUE(button->isInteractable());
    s.w.runFrames(1);
    expectColor(image->tint, button->stateColor());
    inner->addComponent<CanvasGroup>()->interactable = false;
    EXPECT_FALSE(button->isInteractable());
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

// The layout is kept between frames and made again only when something under a canvas changed;
// each change below must show in the next frame's hit test or drawing.
TEST(UILayout, EveryChangeUnderACanvasShowsInTheNextFrame) {
    struct Scene : UIScene {
        GameObject* a;      // a 200×100 button at the centre: x 540–740, y 310–410
        GameObject* group;  // a.'s parent, a full-screen widget without a graphic
        GameObject* panel;  // a full-screen panel, hidden
        GameObject* corner; // a 200×200 widget at (-400, 0): x 140–340, y 260–460
        Text* label;
        Scene() {
            group = widget("Group", nullptr, {0, 0}, {1280, 720}, false);
            a = &button("A", group, {0, 0}, {200, 100})->gameObject();
            label = w.createObject("Label", a)->addComponent<Text>();
            label->raycastTarget = false;
            corner = widget("Corner", nullptr, {-400, 0}, {200, 200}, false);
            panel = widget("Panel", nullptr, {0, 0}, {1280, 720});
            panel->setActive(false);
        }
        GameObject* at(Vec2 p) { return es->raycast(p); }
    };
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        std::function<void(Scene&)> check;
    };
    const Case cases[] = {
        {"anchored position",
         [](Scene& s) {
             s.a->getComponent<RectTransform>()->setAnchoredPosition({300, 0});
         },
         [](Scene& s) {
             EXPECT_EQ(s.at({940, 360}), s.a);
             EXPECT_EQ(s.at({640, 360}), nullptr);
         }},
        {"size",
         [](Scene& s) {
             s.a->getComponent<RectTransform>()->setSizeDelta({600, 100});
         },
         [](Scene& s) {
             EXPECT_EQ(s.at({900, 360}), s.a);
         }},
        {"object moved",
         [](Scene& s) {
             s.a->setPosition({100, 100, 0});
         },
         [](Scene& s) {
             EXPECT_EQ(s.at({100, 100}), s.a);
         }},
        {"parent moved",
         [](Scene& s) {
             s.group->setLocalPosition({-500, 0, 0});
         },
         [](Scene& s) {
             EXPECT_EQ(s.at({140, 360}), s.a);
         }},
        {"re-parented", [](Scene& s) { s.a->setParent(s.corner, false); },
         [](Scene& s) {
             EXPECT_EQ(s.at({240, 360}), s.a);
         }},
        {"hidden panel shown", [](Scene& s) { s.panel->setActive(true); },
         [](Scene& s) {
             EXPECT_EQ(s.at({640, 360}), s.panel);
         }},
        {"parent hidden", [](Scene& s) { s.group->setActive(false); },
         [](Scene& s) {
             EXPECT_EQ(s.at({640, 360}), nullptr);
         }},
        {"graphic disabled", [](Scene& s) { s.a->getComponent<Image>()->setEnabled(false); },
         [](Scene& s) {
             EXPECT_EQ(s.at({640, 360}), nullptr);
         }},
        {"graphic stops catching rays", [](Scene& s) { s.a->getComponent<Image>()->raycastTarget = false; },
         [](Scene& s) {
             EXPECT_EQ(s.at({640, 360}), nullptr);
         }},
        {"graphic added", [](Scene& s) { s.corner->addComponent<Image>(); },
         [](Scene& s) {
             EXPECT_EQ(s.at({240, 360}), s.corner);
         }},
        {"sibling order",
         [](Scene& s) {
             s.panel->setActive(true);
             s.panel->setSiblingIndex(0); // behind the button
             s.w.runFrames(1);
             EXPECT_EQ(s.at({640, 360}), s.a);
             s.panel->setSiblingIndex(2);
         },
         [](Scene& s) {
             EXPECT_EQ(s.at({640, 360}), s.panel);
         }},
        {"screen resized", [](Scene& s) { s.input->setScreenSize(2560, 1440); },
         [](Scene& s) {
             EXPECT_EQ(s.at({1450, 720}), s.a); // twice the size about the new centre
             EXPECT_EQ(s.canvas->position(), (Vec3{1280, 720, 0}));
         }},
        {"canvas setting",
         [](Scene& s) {
             auto* c = s.canvas->getComponent<Canvas>();
             c->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
             c->scaleFactor = 2;
         },
         [](Scene& s) {
             EXPECT_EQ(s.at({830, 360}), s.a);
         }},
        {"canvas added over it",
         [](Scene& s) {
             GameObject* front = s.w.createObject("Front");
             front->addComponent<Canvas>()->sortingOrder = 1;
             s.widget("Cover", front, {0, 0}, {1280, 720});
         },
         [](Scene& s) {
             EXPECT_EQ(s.at({640, 360})->name, "Cover");
         }},
        {"canvas disabled", [](Scene& s) { s.canvas->getComponent<Canvas>()->setEnabled(false); },
         [](Scene& s) {
             EXPECT_EQ(s.at({640, 360}), nullptr);
         }},
        {"canvas destroyed", [](Scene& s) { s.w.destroy(s.canvas); },
         [](Scene& s) {
             EXPECT_EQ(s.at({640, 360}), nullptr);
             EXPECT_TRUE(s.es->drawList().empty());
         }},
        {"text", [](Scene& s) { s.label->text = "Go"; },
         [](Scene& s) {
             bool found = false;
             for (const UIDrawItem& d : s.es->drawList())
                 if (d.graphic == s.label) found = static_cast<Text*>(d.graphic)->text == "Go";
             EXPECT_TRUE(found);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        s.w.runFrames(1);
        ASSERT_EQ(s.at({640, 360}), s.a);
        c.change(s);
        s.w.runFrames(1);
        c.check(s);
    }
}

TEST(UILayout, AFrameWithNothingChangedUnderACanvasLaysNothingOut) {
    UIScene s;
    Button* button = s.button("A", nullptr, {0, 0}, {200, 100});
    GameObject* train = s.w.createObject("Train"); // the 3-D world, outside every canvas
    train->addComponent<BoxCollider>();
    s.input->pushPointerMove({640, 360}); // a pointer present: every frame hit-tests
    s.w.runFrames(2);
    const uint64_t laidOut = s.es->layoutCount();
    for (int i = 0; i < 5; ++i) {
        train->setPosition({float(i), 0, 0});
        button->gameObject().getComponent<Image>()->color = Color{1, 0, 0, float(i) / 5};
        s.w.runFrames(1);
        EXPECT_EQ(s.es->raycast({640, 360}), &button->gameObject());
        EXPECT_EQ(s.es->drawList().size(), 1u);
    }
    EXPECT_EQ(s.es->layoutCount(), laidOut);
    EXPECT_EQ(s.es->hovered(), &button->gameObject());
    // The same value written again is no change either.
    button->gameObject().getComponent<RectTransform>()->setAnchoredPosition({0, 0});
    s.w.runFrames(1);
    EXPECT_EQ(s.es->layoutCount(), laidOut);
    // A real change is laid out once, not again in the frames after it.
    button->gameObject().getComponent<RectTransform>()->setAnchoredPosition({10, 0});
    s.w.runFrames(3);
    EXPECT_EQ(s.es->layoutCount(), laidOut + 1);
    // Taken out of the canvas into the world, its moves are no longer the layout's business.
    button->gameObject().setParent(train);
    s.w.runFrames(1);
    EXPECT_EQ(s.es->raycast({650, 360}), nullptr);
    const uint64_t afterLeaving = s.es->layoutCount();
    for (int i = 0; i < 3; ++i) {
        train->setPosition({0, float(i), 0});
        s.w.runFrames(1);
    }
    EXPECT_EQ(s.es->layoutCount(), afterLeaving);
}
