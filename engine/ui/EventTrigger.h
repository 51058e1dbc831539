#pragma once
// Binding lists for the pointer events of its object: enter, exit, down, up, click, begin drag,
// drag, end drag, drop, scroll. Like any handler it takes the events of the widgets below it
// that do not handle them themselves.
#include "engine/ui/EventData.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler {
    RR_COMPONENT(EventTrigger, Component)
public:
    // Reflected as onPointerEnter, onPointerExit, ... (the handler methods carry those names).
    UIEvent<PointerEventData&> pointerEnter{"onPointerEnter"};
    UIEvent<PointerEventData&> pointerExit{"onPointerExit"};
    UIEvent<PointerEventData&> pointerDown{"onPointerDown"};
    UIEvent<PointerEventData&> pointerUp{"onPointerUp"};
    UIEvent<PointerEventData&> pointerClick{"onPointerClick"};
    UIEvent<PointerEventData&> beginDrag{"onBeginDrag"};
    UIEvent<PointerEventData&> drag{"onDrag"};
    UIEvent<PointerEventData&> endDrag{"onEndDrag"};
    UIEvent<PointerEventData&> drop{"onDrop"};
    UIEvent<PointerEventData&> scroll{"onScroll"};

    void onPointerEnter(PointerEventData& e) override { pointerEnter.invoke(e); }
    void onPointerExit(PointerEventData& e) override { pointerExit.invoke(e); }
    void onPointerDown(PointerEventData& e) override { pointerDown.invoke(e); }
    void onPointerUp(PointerEventData& e) override { pointerUp.invoke(e); }
    void onPointerClick(PointerEventData& e) override { pointerClick.invoke(e); }
    void onBeginDrag(PointerEventData& e) override { beginDrag.invoke(e); }
    void onDrag(PointerEventData& e) override { drag.invoke(e); }
    void onEndDrag(PointerEventData& e) override { endDrag.invoke(e); }
    void onDrop(PointerEventData& e) override { drop.invoke(e); }
    void onScroll(PointerEventData& e) override { scroll.invoke(e); }
};

} // namespace engine
