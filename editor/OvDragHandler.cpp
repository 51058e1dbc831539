/*
 * Carries one drag gesture through three handlers: begin lifts the image out of its parent, drag
 * moves it with the pointer, and end decides by the name of the object under the pointer whether
 * it is destroyed or attached. The static itemBeingDragged is set only between begin and end.
 */
#include "editor/OvDragHandler.h"

#include "editor/CommonStaticData.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"

namespace Ostrel::Ferrawick {

engine::Ref<engine::GameObject> OvDragHandler::itemBeingDragged;

void OvDragHandler::bind(engine::Binder<OvDragHandler>& b) {
    b.field("originalParent", &OvDragHandler::originalParent)
        .field("renewImage", &OvDragHandler::renewImage)
        .staticField("itemBeingDragged", &OvDragHandler::itemBeingDragged);
}
RR_REGISTER(OvDragHandler)

void OvDragHandler::start() { originalParent = gameObject().parent(); }

void OvDragHandler::onBeginDrag(engine::PointerEventData& e) {
    engine::GameObject& self = gameObject();
    engine::GameObject* parent = self.parent();
    engine::log("OnBeginDrag : " + self.name);
    engine::log("OnBeginDrag pointer : " + (e.pointerCurrentRaycast ? e.pointerCurrentRaycast->name : std::string()));
    engine::log("OnBeginDrag parent : " + (parent ? parent->name : std::string()));
    // An image lifted out of a parent named like "SlotRotor" is being moved rather than taken from
    // the palette, so no copy is made. After a first drop on a slot, renewImage is false and has
    // the same effect.
    if ((!parent || parent->name.find("SlotRotor") == std::string::npos) && renewImage) {
        engine::GameObject* copy = world().instantiate(self, self.position(), self.rotation(), originalParent.get());
        if (copy) {
            copy->name = "propImage";
            copy->setLocalScale({1, 1, 1});
            if (auto* g = copy->getComponent<engine::CanvasGroup>()) g->blocksRaycasts = true;
        }
    }
    itemBeingDragged = &self;
    self.setParent(self.root(), true);
    // The dragged image sits right under the pointer. Unless it lets raycasts through,
    // pointerEnter at the end of the drag would report the image itself and not the slot below.
    if (auto* g = getComponent<engine::CanvasGroup>()) g->blocksRaycasts = false;
}

void OvDragHandler::onDrag(engine::PointerEventData& e) {
    const engine::Vec3 p = gameObject().position();
    gameObject().setPosition({e.position.x, e.position.y, p.z});
}

void OvDragHandler::onEndDrag(engine::PointerEventData& e) {
    itemBeingDragged = nullptr;
    if (auto* g = getComponent<engine::CanvasGroup>()) g->blocksRaycasts = true;
    engine::GameObject* target = e.pointerEnter.get();
    engine::log("OnEndDrag--------eventData.pointerEnter.name------>>> : " + (target ? target->name : std::string()) +
                " gameObjectName : " + gameObject().name);
    if (!target) return;
    const std::string& t = target->name;
    if (t.find("trash") != std::string::npos || t.find("Text") != std::string::npos) {
        world().destroy(&gameObject());
        return;
    }
    if (t.find('(') == std::string::npos) return;
    // A drop on "Slot(12)" yields "12", so "propImage" becomes "propImage(12)" and the controller
    // is told "12".
    const std::string slot = CommonStaticData::getValueBetweenChar('(', ')', t);
    gameObject().setParent(target, true);
    gameObject().name += "(" + slot + ")";
    renewImage = false;
    if (engine::GameObject* gc = world().findWithTag("GameController"))
        world().sendMessage(gc, "setLastPartInserted", engine::Value(slot));
}

} // namespace Ostrel::Ferrawick
