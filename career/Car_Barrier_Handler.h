#pragma once
// A volume before a road crossing: the first locomotive entering closes both barrier arms and
// starts the road vehicles along their paths.
#include "engine/Reflect.h"

namespace engine {
class Animator;
} // namespace engine

class Car_Barrier_Handler : public engine::Component {
    RR_COMPONENT(Car_Barrier_Handler, engine::Component)
public:
    engine::Ref<engine::Animator> anim1, anim2;
    engine::Ref<engine::GameObject> carProps; ///< direct children: road vehicles with a WaypointMover
    bool once = false;

    void onTriggerEnter(engine::Collider& other) override;
};
