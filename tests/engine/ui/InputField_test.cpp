// Text fields: typing while focused and ending the edit.
#include <gtest/gtest.h>

#include "UIKit.h"

using namespace engine;
using namespace uitest;

// Drives one field through two edits, the first ended by return and the second by pressing another
// widget, while a listener collects the text each end reports. Pushed input needs a frame to run
// before its effect is checked.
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
    // The limit of 6 cuts the eight characters to "Track " with its trailing space, which the
    // backspace then removes.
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
    // The second "Track" shows that the x was dropped and that ending an unchanged edit still
    // calls the listener.
    EXPECT_EQ(ended, (std::vector<std::string>{"Track", "Track"}));
}
