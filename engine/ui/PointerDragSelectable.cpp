/*
 * Passes presses and drags on to the subclass's valueFromPointer, and gives it pointerAlong to
 * measure the pointer along one axis.
 */
#include "engine/ui/PointerDragSelectable.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void PointerDragSelectable::bind(Binder<PointerDragSelectable>&) {}
RR_REGISTER(PointerDragSelectable)

void PointerDragSelectable::onPointerDown(PointerEventData& e) {
    Selectable::onPointerDown(e);
    if (isActiveAndEnabled() && isInteractable()) valueFromPointer(e);
}

void PointerDragSelectable::onDrag(PointerEventData& e) {
    // Checked on each drag event, so a control disabled during a drag stops following.
    if (isActiveAndEnabled() && isInteractable()) valueFromPointer(e);
}

void PointerDragSelectable::onInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

bool PointerDragSelectable::pointerAlong(const PointerEventData& e, GameObject& area, bool horizontal, float& at,
                                         float& len) {
    auto rect = RectTransform::screenRectOf(area);
    if (!rect) return false;
    // Not clamped: for a rect at x 100, pointer x 90 gives -10.
    len = horizontal ? rect->width : rect->height;
    at = horizontal ? e.position.x - rect->x : e.position.y - rect->y;
    return true;
}

} // namespace engine
