#pragma once
// A speed-limit volume: the locomotive entering shows the limit (the scene's value plus 20, in
// shown-speed units), stores it under "speedLimit" and may start the horn prompt.
#include "engine/Reflect.h"

namespace engine {
class Text;
} // namespace engine
class Gameplay_Script_Handler;

class SpeedLimit_Handler : public engine::Component {
    RR_COMPONENT(SpeedLimit_Handler, engine::Component)
public:
    float Limit = 0;
    engine::Ref<engine::Text> speedLimitText;
    bool blowHorn = false;
    engine::Ref<Gameplay_Script_Handler> GamePlayScriptHandler;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
};
