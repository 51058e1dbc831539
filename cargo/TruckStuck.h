#pragma once
// A volume at a hurdle: logs "TruckStuck" when a collider tagged "hurdle" enters it.
#include "engine/Reflect.h"

namespace engine {
class Collider;
}

class TruckStuck : public engine::Component {
    RR_COMPONENT(TruckStuck, engine::Component)
public:
    void onTriggerEnter(engine::Collider& other) override;
};
