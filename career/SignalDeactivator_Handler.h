#pragma once
// A trigger volume that switches an object off whenever the locomotive enters.
#include "engine/Reflect.h"

class SignalDeactivator_Handler : public engine::Component {
    RR_COMPONENT(SignalDeactivator_Handler, engine::Component)
public:
    engine::Ref<engine::GameObject> signalToDeactivator;

    void onTriggerEnter(engine::Collider& other) override;
};
