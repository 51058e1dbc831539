#pragma once
// Forwards a pointer press on its object's collider (a grid cell, a menu item) to a receiver as
// a call by method name with the pressed object as argument.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Reflect.h"

namespace Ostrel::Ferrawick {

class OnMouseEventController : public engine::Component {
    RR_COMPONENT(OnMouseEventController, engine::Component)
public:
    enum class SendMessageOptions : int32_t { RequireReceiver = 0, DontRequireReceiver = 1 };

    std::string receiverMessageTag = "GameController";
    engine::Ref<engine::GameObject> receiverGameObject;
    bool multiObjectMessage = false;
    std::string functionToCall = "gotButtonClick";
    std::vector<engine::Ref<engine::GameObject>> GOList;
    SendMessageOptions sendMessageOption = SendMessageOptions::RequireReceiver;
    bool enabledCall = true;

    void start() override;
    void onMouseDown() override;
};

} // namespace Ostrel::Ferrawick
