// Buttons: colours that follow the pointer, clicks calling bindings then listeners.
#include <gtest/gtest.h>

#include "UIKit.h"

using namespace engine;
using namespace uitest;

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

TEST(UIButton, AGraphicNoLongerTheTargetGoesBackToItsOwnColour) {
    UIScene s;
    Button* button = s.button("Button", nullptr, {0, 0}, {200, 80});
    button->colors.normalColor = Color{1, 0.5f, 0, 1};
    auto* own = button->gameObject().getComponent<Image>();
    auto* other = s.widget("Other", &button->gameObject(), {0, 0}, {50, 50})->getComponent<Image>();
    s.w.frame(0.02);
    expectColor(own->tint, Color{1, 0.5f, 0, 1});

    // Swapping the target tints the new graphic only: the two show which is the target.
    button->targetGraphic = other;
    s.w.frame(0.02);
    expectColor(other->tint, Color{1, 0.5f, 0, 1});
    expectColor(own->tint, Color::white());
    button->targetGraphic = own;
    s.w.frame(0.02);
    expectColor(own->tint, Color{1, 0.5f, 0, 1});
    expectColor(other->tint, Color::white());
}
