// Layout: anchors, pivots and sizes on two screen sizes, nesting.
#include <gtest/gtest.h>

#include "UIKit.h"

using namespace engine;
using namespace uitest;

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

TEST(UILayout, AnExpandingCanvasKeepsTheWholeLayoutOnAWiderOrNarrowerScreen) {
    // A bar along the top and a button in the bottom-right corner, laid out for 1280x720.
    struct Case {
        int w, h;
        float scale;
        Rect bar, corner;
    };
    const Case cases[] = {
        {1280, 720, 1, {0, 640, 1280, 80}, {1060, 20, 200, 100}},
        {2520, 1080, 1.5f, {0, 960, 2520, 120}, {2190, 30, 300, 150}}, // wider: the height decides
        {1024, 768, 0.8f, {0, 704, 1024, 64}, {848, 16, 160, 80}},     // narrower: the width decides
    };
    for (const Case& c : cases) {
        UIScene s;
        s.canvas->getComponent<Canvas>()->uiScaleMode = Canvas::ScaleMode::Expand;
        s.input->setScreenSize(c.w, c.h);
        GameObject* bar = s.w.createObject("Bar", s.canvas);
        auto* b = bar->addComponent<RectTransform>();
        b->setAnchorMin({0, 1});
        b->setAnchorMax({1, 1});
        b->setPivot({0.5f, 1});
        b->setSizeDelta({0, 80});
        GameObject* corner = s.w.createObject("Corner", s.canvas);
        auto* k = corner->addComponent<RectTransform>();
        k->setAnchorMin({1, 0});
        k->setAnchorMax({1, 0});
        k->setPivot({1, 0});
        k->setAnchoredPosition({-20, 20});
        k->setSizeDelta({200, 100});
        const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_FLOAT_EQ(s.canvas->getComponent<Canvas>()->currentScale(), c.scale) << at;
        expectRect(b->screenRect(), c.bar, "bar at " + at);
        expectRect(k->screenRect(), c.corner, "corner at " + at);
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
