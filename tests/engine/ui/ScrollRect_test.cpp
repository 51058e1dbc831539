// Scroll views: dragging the content within the view, clipped hits.
#include <gtest/gtest.h>

#include "UIKit.h"

using namespace engine;
using namespace uitest;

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
