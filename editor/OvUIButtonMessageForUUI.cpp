/*
 * Carries a click on a widget to a method, chosen by name, on another object. The receiver is set
 * directly or looked up by tag in start, once or repeatedly until it turns up. onPointerClick
 * hands over to clickCall, which also works when called by name and does the sending.
 */
#include "editor/OvUIButtonMessageForUUI.h"

#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"

namespace Ostrel::Ferrawick {

void OvUIButtonMessageForUUI::bind(engine::Binder<OvUIButtonMessageForUUI>& b) {
    b.field("useEvent", &OvUIButtonMessageForUUI::useEvent)
        .field("toSendGameObject", &OvUIButtonMessageForUUI::toSendGameObject)
        .field("toSendGameObjectTag", &OvUIButtonMessageForUUI::toSendGameObjectTag)
        .field("includeChildren", &OvUIButtonMessageForUUI::includeChildren)
        .field("functionToCall", &OvUIButtonMessageForUUI::functionToCall)
        .field("wantAutoFind", &OvUIButtonMessageForUUI::wantAutoFind)
        .field("recursiveFinding", &OvUIButtonMessageForUUI::recursiveFinding)
        .method("setTargetUGUI", &OvUIButtonMessageForUUI::setTargetUGUI)
        .method("clickCall", &OvUIButtonMessageForUUI::clickCall)
        .method("recursiveController", &OvUIButtonMessageForUUI::recursiveController);
}
RR_REGISTER(OvUIButtonMessageForUUI)

void OvUIButtonMessageForUUI::start() {
    if (!wantAutoFind) return;
    // The receiver may appear after this component has started, so the lookup is repeated until
    // recursiveController finds it and cancels the repeat. The string must match the name
    // registered in bind.
    if (recursiveFinding)
        invokeRepeating("recursiveController", 1, 1);
    else
        toSendGameObject = world().findWithTag(toSendGameObjectTag);
}

void OvUIButtonMessageForUUI::recursiveController() {
    toSendGameObject = world().findWithTag(toSendGameObjectTag);
    if (toSendGameObject) cancelInvoke("recursiveController");
}

void OvUIButtonMessageForUUI::setTargetUGUI(engine::GameObject* _target) { toSendGameObject = _target; }

void OvUIButtonMessageForUUI::onPointerClick(engine::PointerEventData&) {
    if (useEvent == _EventType::click) clickCall();
}

void OvUIButtonMessageForUUI::clickCall() {
    if (!enabled()) return;
    // This comes before the receiver check, so a click without a receiver still spawns the "tap"
    // template when that resource exists; a disabled component does neither.
    if (auto tap = world().resources().find("tap", engine::ResourceKind::Template))
        engine::instantiateTemplate(world(), static_cast<const engine::Template&>(*tap));
    engine::GameObject* target = toSendGameObject.get();
    if (!target) return;
    const engine::Value self{engine::Value::ObjectRef(&gameObject())};
    if (includeChildren)
        world().broadcastMessage(target, functionToCall, self);
    else
        world().sendMessage(target, functionToCall, self);
}

} // namespace Ostrel::Ferrawick
