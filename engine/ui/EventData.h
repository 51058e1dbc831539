#pragma once
// Pointer events and the handler interfaces widgets and game components implement. The event
// system finds, from the widget hit, the nearest object up the hierarchy with an active, enabled
// component implementing the interface, and calls every such component of that object.
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class GameObject;

/// What a pointer event tells its handlers. One instance follows the pointer from press to release.
struct PointerEventData {
    Vec2 position;      ///< screen pixels, origin bottom-left
    Vec2 delta;         ///< movement since the last event
    Vec2 pressPosition; ///< where the pointer went down
    Vec2 scrollDelta;
    Ref<GameObject> pointerCurrentRaycast; ///< the topmost widget under the pointer
    Ref<GameObject> pointerEnter;          ///< the object the pointer is over (what a drag ends over)
    Ref<GameObject> pointerPress;          ///< the object that took the press (down or click handler)
    Ref<GameObject> rawPointerPress;       ///< the widget the press hit
    Ref<GameObject> pointerDrag;           ///< the object being dragged
    std::vector<Ref<GameObject>> hovered;  ///< pointerEnter and its ancestors that were entered
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true; ///< an initialize-potential-drag handler may clear it (sliders)
    int clickCount = 0;
    bool used = false;
    void use() { used = true; }
};

struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void onPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void onPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& e) = 0;
};
/// Up over the object that took the press.
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& e) = 0;
};
/// Right after the press, to the object that would be dragged.
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void onInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void onBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void onDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void onEndDrag(PointerEventData& e) = 0;
};
/// To the object a drag is released over.
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void onDrop(PointerEventData& e) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void onScroll(PointerEventData& e) = 0;
};

} // namespace engine
