/*
 * Settles the receivers once at start, then turns each press into a sendMessage call that carries
 * the pressed object. The multiObjectMessage flag picks between the whole GOList and the single
 * receiver.
 */
#include "editor/OnMouseEventController.h"

#include "engine/World.h"

namespace Ostrel::Ferrawick {

void OnMouseEventController::bind(engine::Binder<OnMouseEventController>& b) {
    b.field("receiverMessageTag", &OnMouseEventController::receiverMessageTag)
        .field("receiverGameObject", &OnMouseEventController::receiverGameObject)
        .field("multiObjectMessage", &OnMouseEventController::multiObjectMessage)
        .field("functionToCall", &OnMouseEventController::functionToCall)
        .field("GOList", &OnMouseEventController::GOList)
        .field("sendMessageOption", &OnMouseEventController::sendMessageOption)
        .field("enabledCall", &OnMouseEventController::enabledCall)
        .method("onMouseDown", &OnMouseEventController::onMouseDown);
}
RR_REGISTER(OnMouseEventController)

void OnMouseEventController::start() {
    if (multiObjectMessage) {
        // The tag search replaces whatever list was there before, and objects tagged after start
        // are not in it.
        auto found = world().findAllWithTag(receiverMessageTag);
        GOList.assign(found.begin(), found.end());
    } else if (!receiverGameObject) {
        // Reached only when no receiver was assigned, so an assigned one wins over the tag.
        receiverGameObject = world().findWithTag(receiverMessageTag);
    }
}

void OnMouseEventController::onMouseDown() {
    if (!enabledCall) return;
    const engine::Value self{engine::Value::ObjectRef(&gameObject())};
    const bool required = sendMessageOption == SendMessageOptions::RequireReceiver;
    if (multiObjectMessage) {
        // Looped over as a copy, because a called method may change GOList and would invalidate
        // the iteration.
        const auto targets = GOList;
        for (const auto& g : targets)
            if (g) world().sendMessage(g.get(), functionToCall, self, required);
    } else if (receiverGameObject) {
        world().sendMessage(receiverGameObject.get(), functionToCall, self, required);
    }
}

} // namespace Ostrel::Ferrawick
