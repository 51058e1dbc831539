#pragma once
// Turns a completed click on its widget into a call by method name on a receiver (found by tag
// when asked), with the clicked object as argument. A disabled component forwards nothing.
#include <string>

#include "engine/Object.h"
#include "engine/Reflect.h"
#include "engine/ui/EventData.h"

namespace Ostrel::Ferrawick {

class OvUIButtonMessageForUUI : public engine::Component, public engine::IPointerClickHandler {
    RR_COMPONENT(OvUIButtonMessageForUUI, engine::Component)
public:
    enum class _EventType : int32_t { click = 0, buttUP = 1, ButtDown = 2 };

    _EventType useEvent = _EventType::click;
    engine::Ref<engine::GameObject> toSendGameObject;
    std::string toSendGameObjectTag = "GameController";
    bool includeChildren = false;
    std::string functionToCall = "myFunction";
    bool wantAutoFind = false;
    bool recursiveFinding = false;

    void start() override;
    void onPointerClick(engine::PointerEventData& e) override;

    void setTargetUGUI(engine::GameObject* _target);
    void clickCall();
    void recursiveController();
};

} // namespace Ostrel::Ferrawick
