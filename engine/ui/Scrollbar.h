#pragma once
// A scrollbar: a value 0..1 and a handle of `size` (a fraction of the bar). Pressing or dragging
// moves the handle's centre to the pointer. A change of value calls onValueChanged.
#include "engine/ui/PointerDragSelectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class Scrollbar : public PointerDragSelectable {
    RR_COMPONENT(Scrollbar, PointerDragSelectable)
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    int numberOfSteps = 0; ///< above 1: the value snaps to that many positions
    UIEvent<float> onValueChanged{"onValueChanged"};

    float value() const { return value_; }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float size() const { return size_; }
    void setSize(float s);

    void onEnable() override;

protected:
    void valueFromPointer(const PointerEventData& e) override;

private:
    void set(float v, bool notify);
    void updateVisuals();
    float value_ = 0, size_ = 0.2f;
};

} // namespace engine
