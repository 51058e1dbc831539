#pragma once
// A draggable part image: starting a drag leaves a fresh copy in the palette (unless told not
// to), the image follows the pointer above everything else, and a drop on a slot attaches it
// there and tells the "GameController"; a drop on a trash area destroys it.
#include "engine/Object.h"
#include "engine/Reflect.h"
#include "engine/ui/EventData.h"

namespace Ostrel::Ferrawick {

class OvDragHandler : public engine::Component,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
    RR_COMPONENT(OvDragHandler, engine::Component)
public:
    static engine::Ref<engine::GameObject> itemBeingDragged;
    engine::Ref<engine::GameObject> originalParent;
    bool renewImage = true;

    void start() override;
    void onBeginDrag(engine::PointerEventData& e) override;
    void onDrag(engine::PointerEventData& e) override;
    void onEndDrag(engine::PointerEventData& e) override;
};

} // namespace Ostrel::Ferrawick
