#pragma once
// A slider: a value between minValue and maxValue (whole numbers optionally). Pressing or
// dragging sets the value from the pointer's place along the slider (the handle's or fill's
// area, else the slider's own rect). A change of value, from the pointer or from code, calls
// onValueChanged; its bindings without an argument get none (the handler reads the slider),
// code listeners get the new value.
#include "engine/ui/PointerDragSelectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class Slider : public PointerDragSelectable {
    RR_COMPONENT(Slider, PointerDragSelectable)
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Ref<RectTransform> fillRect;   ///< stretched from the start to the value
    Ref<RectTransform> handleRect; ///< placed at the value
    Direction direction = Direction::LeftToRight;
    UIEvent<float> onValueChanged{"onValueChanged"};

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    void setMinValue(float v);
    void setMaxValue(float v);
    void setWholeNumbers(bool on);
    /// Clamped to the range (rounded with whole numbers).
    float value() const { return clampValue(value_); }
    /// Clamps, and calls onValueChanged when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void awake() override;
    void onEnable() override;

protected:
    void valueFromPointer(const PointerEventData& e) override;

private:
    float clampValue(float v) const;
    void set(float v, bool notify);
    void updateVisuals();
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

} // namespace engine
