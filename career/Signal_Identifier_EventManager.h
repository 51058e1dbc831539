#pragma once
// A trigger volume that drives a signal: the locomotive entering sets it to stop and releases
// another train, the last wagon entering clears it, or the locomotive entering prompts the
// driver to brake with a near-freeze of time.
#include "engine/Reflect.h"
#include "engine/Routine.h"

class Signal_Identifier_EventManager : public engine::Component {
    RR_COMPONENT(Signal_Identifier_EventManager, engine::Component)
public:
    engine::Ref<engine::GameObject> signal;     ///< carries the Signal_Identifier
    engine::Ref<engine::GameObject> otherTrain; ///< dormant until released here
    bool forApplyBreaks = false;
    bool forSignals = false;
    engine::Ref<engine::GameObject> applyBrakes; ///< the brake prompt, with an animator

    void onTriggerEnter(engine::Collider& other) override;

private:
    void setSignal(int state);
    engine::Routine ApplyBreaks();
};
