#pragma once
// The two barriers of a level crossing: a locomotive entering the block lowers them, and a
// one-shot timer raises them again after 5 s for a train with wagons, 3 s for a lone locomotive.
#include <cstdint>

#include "engine/Object.h"
#include "engine/Reflect.h"
#include "engine/anim/Animator.h"

namespace Ostrel::Ferrawick {

class OvRailBarriersController : public engine::Component {
    RR_COMPONENT(OvRailBarriersController, engine::Component)
public:
    enum class BarrierState : int32_t { isUp = 0, isDown = 1 };

    BarrierState barrierState = BarrierState::isUp;
    engine::Ref<engine::Animator> barrierAnim_1;
    engine::Ref<engine::Animator> barrierAnim_2;
    int32_t goUp_1_Hash = 0;
    int32_t goDown_1_Hash = 0;
    int32_t goUp_2_Hash = 0;
    int32_t goDown_2_Hash = 0;

    void awake() override;
    /// Lowers both barriers and schedules "upBarrier" (5 s with wagons, else 3 s).
    void animateBarrier(bool hasWagon);

private:
    /// Timer target: raises the barriers if they are down.
    void upBarrier();
};

} // namespace Ostrel::Ferrawick
