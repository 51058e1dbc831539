// Sliders: clamping, whole numbers, changes from code and the pointer, scene files.
#include <gtest/gtest.h>

#include "UIKit.h"

using namespace engine;
using namespace uitest;

// Drives one slider by its setters and then by pointer events, with a binding and a listener
// attached side by side so that both must report the same four changes.
TEST(UISlider, ClampsRoundsAndReportsChangesFromCodeAndPointer) {
    UIScene s;
    GameObject* go = s.widget("Slider", nullptr, {0, 0}, {400, 40});
    auto* slider = go->addComponent<Slider>();
    GameObject* receiver = s.w.createObject("Receiver");
    auto* probe = receiver->addComponent<UIProbe>();
    slider->onValueChanged.bindings = {{receiver, "UIProbe", "hit", {}}}; // no argument: called bare
    std::vector<float> seen;
    slider->onValueChanged.addListener([&](float v) { seen.push_back(v); });

    // The listener is already attached, so seen starting at 4.5 shows that setting the range
    // reports nothing.
    slider->setMaxValue(10);
    struct Step {
        float set;
        bool whole;
        float want;
    };
    // With the range 0 to 10, 42 is cut to 10, -3 to 0, and 6.6 rounds to 7. Whole numbers go on
    // while the value is 0, so the switch itself has nothing to round and adds no entry to seen.
    const Step steps[] = {{4.5f, false, 4.5f}, {42, false, 10}, {-3, false, 0}, {-3, false, 0}, {6.6f, true, 7}};
    for (const Step& st : steps) {
        slider->setWholeNumbers(st.whole);
        slider->setValue(st.set);
        EXPECT_EQ(slider->value(), st.want) << st.set;
    }
    EXPECT_EQ(seen, (std::vector<float>{4.5f, 10, 0, 7})); // the repeated 0 is no change
    EXPECT_EQ(probe->hits, 4);
    // 3 differs from the current 7, so a notifying setter would raise the count to 5.
    slider->setValueWithoutNotify(3);
    EXPECT_EQ(probe->hits, 4);

    // Pressing and dragging set the value from the pointer's place along the slider (440..840).
    slider->setWholeNumbers(false);
    // (540 - 440) / 400 is 0.25 of the range, hence 2.5; with whole numbers still on it would be
    // rounded.
    s.es->pointerPress({540, 360}, go);
    EXPECT_NEAR(slider->value(), 2.5f, 1e-4);
    s.es->pointerDragTo({740, 360}, go); // no drag threshold for sliders
    EXPECT_NEAR(slider->value(), 7.5f, 1e-4);
    s.es->pointerDragTo({2000, 360}, go);
    EXPECT_EQ(slider->value(), 10);
    s.es->pointerRelease({2000, 360}, nullptr);

    slider->interactable = false;
    // 440 is the slider's left end, so a press that got through would set 0 instead of leaving 10.
    s.es->pointerPress({440, 360}, go);
    EXPECT_EQ(slider->value(), 10);
}

TEST(UISlider, SceneFilesSetValueAndRangeInAnyOrderAndBindWithoutArgument) {
    TestWorld t;
    // value stands before maxValue here, so 6 must survive although its range comes later.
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
    // The target reads back as a plain path, and the omitted argument as null.
    EXPECT_EQ(t.getJson("/Canvas/Slider", "Slider.onValueChanged"),
              nlohmann::json::parse(R"([{"target": "/Receiver", "component": "UIProbe", "method": "hit",
                                         "argument": null}])"));
    // Setting the field by name still rounds, 2.4 to 2, and reports one change.
    t.set("/Canvas/Slider", "Slider.value", 2.4);
    EXPECT_EQ(t.get<float>("/Canvas/Slider", "Slider.value"), 2);
    EXPECT_EQ(t.get<int>("/Receiver", "UIProbe.hits"), 1);

    std::string why;
    ASSERT_TRUE(t.world().service<EventSystem>()->click(*t.find("/Canvas/Toggle"), why)) << why;
    EXPECT_TRUE(t.get<bool>("/Canvas/Toggle", "Toggle.isOn"));
    // number receives the fixed 3 from the file, not the toggle's new state.
    EXPECT_EQ(t.get<int>("/Receiver", "UIProbe.lastNumber"), 3);
}
