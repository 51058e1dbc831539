#pragma once
// A track-side camera volume: the locomotive entering shows the camera on child 0 for 5 s.
#include "engine/Reflect.h"
#include "engine/Routine.h"

class followcamera : public engine::Component {
    RR_COMPONENT(followcamera, engine::Component)
public:
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine followTrain();
};
