/*
 * Starts a routine that sleeps first and looks up the mover only after the wait; without a mover
 * it ends with no effect.
 */
#include "career/Delayed_SplineMoveEnabler.h"

#include "engine/motion/WaypointMover.h"

void Delayed_SplineMoveEnabler::bind(engine::Binder<Delayed_SplineMoveEnabler>&) {}
RR_REGISTER(Delayed_SplineMoveEnabler)

void Delayed_SplineMoveEnabler::start() { startRoutine(enableLater()); }

engine::Routine Delayed_SplineMoveEnabler::enableLater() {
    co_await engine::wait(20);
    if (auto* m = getComponent<engine::WaypointMover>()) m->setEnabled(true);
}
