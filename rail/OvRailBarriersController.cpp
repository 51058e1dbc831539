/*
 * Lowers two barriers and raises them again by a timer. The timer finds its target by name, so
 * upBarrier has to stay bound under that name although it is private. The recorded state links the
 * two halves: raising works only from the down state.
 */
#include "rail/OvRailBarriersController.h"

#include "engine/World.h"
#include "rail/AnimatorIds.h"

namespace Ostrel::Ferrawick {

void OvRailBarriersController::bind(engine::Binder<OvRailBarriersController>& b) {
    b.field("barrierState", &OvRailBarriersController::barrierState)
        .field("barrierAnim_1", &OvRailBarriersController::barrierAnim_1)
        .field("barrierAnim_2", &OvRailBarriersController::barrierAnim_2)
        .field("goUp_1_Hash", &OvRailBarriersController::goUp_1_Hash)
        .field("goDown_1_Hash", &OvRailBarriersController::goDown_1_Hash)
        .field("goUp_2_Hash", &OvRailBarriersController::goUp_2_Hash)
        .field("goDown_2_Hash", &OvRailBarriersController::goDown_2_Hash)
        .method("animateBarrier", &OvRailBarriersController::animateBarrier)
        .method("upBarrier", &OvRailBarriersController::upBarrier);
}
RR_REGISTER(OvRailBarriersController)

void OvRailBarriersController::awake() {
    // Both animators use the same parameter names, so the two ids in each pair are equal.
    goUp_1_Hash = goUp_2_Hash = animatorParameterId("goUp");
    goDown_1_Hash = goDown_2_Hash = animatorParameterId("goDown");
}

void OvRailBarriersController::animateBarrier(bool hasWagon) {
    if (barrierAnim_1) barrierAnim_1->setTrigger("goDown");
    if (barrierAnim_2) barrierAnim_2->setTrigger("goDown");
    // Set even when an animator is missing, so the timer still raises the other barrier.
    barrierState = BarrierState::isDown;
    invoke("upBarrier", hasWagon ? 5.0 : 3.0);
}

void OvRailBarriersController::upBarrier() {
    // A call that finds the barriers up does nothing, so a second pending timer does not trigger
    // "goUp" again.
    if (barrierState != BarrierState::isDown) return;
    if (barrierAnim_1) barrierAnim_1->setTrigger("goUp");
    if (barrierAnim_2) barrierAnim_2->setTrigger("goUp");
    barrierState = BarrierState::isUp;
}

} // namespace Ostrel::Ferrawick
