/*
 * Watches the truck's speed each physics step until it first moves, then clears the prompt and
 * switches itself off.
 */
#include "cargo/TruckSetOff.h"

#include <cmath>

#include "career/Gameplay_Script_Handler.h"
#include "engine/motion/CarController.h"

void TruckSetOff::bind(engine::Binder<TruckSetOff>& b) {
    b.field("moveSpeed", &TruckSetOff::moveSpeed).field("setOff", &TruckSetOff::setOff);
}
RR_REGISTER(TruckSetOff)

void TruckSetOff::fixedUpdate() {
    if (setOff) return;
    auto* car = getComponent<engine::CarController>();
    // The absolute speed makes reversing count: with moveSpeed 0.5, -0.6 passes and 0.4 does not.
    if (!car || std::fabs(car->speed()) < moveSpeed) return;
    setOff = true;
    setEnabled(false);
    if (Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get()) g->HandleAccelerateTutorial(false);
}
