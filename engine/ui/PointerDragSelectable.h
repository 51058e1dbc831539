#pragma once
// The common base of controls set by pressing and dragging the pointer along them (Slider,
// Scrollbar): a press or a drag on an interactable control hands the pointer to
// valueFromPointer, and dragging starts without a threshold.
#include "engine/ui/Selectable.h"

namespace engine {

class PointerDragSelectable : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    RR_COMPONENT(PointerDragSelectable, Selectable)
public:
    void onPointerDown(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;
    void onInitializePotentialDrag(PointerEventData& e) override;

protected:
    /// Sets the control's value from where the pointer is.
    virtual void valueFromPointer(const PointerEventData& e) = 0;
    /// The pointer's distance from the start of `area`'s screen rect along one axis, and the
    /// rect's length on it; false when the area has no rect.
    static bool pointerAlong(const PointerEventData& e, GameObject& area, bool horizontal, float& at, float& len);
};

} // namespace engine
