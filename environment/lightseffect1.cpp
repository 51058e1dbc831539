/*
 * Switches one board object on and off from an endless coroutine.
 */
#include "environment/lightseffect1.h"

void lightseffect1::bind(engine::Binder<lightseffect1>& b) { b.field("Boards", &lightseffect1::Boards); }
RR_REGISTER(lightseffect1)

void lightseffect1::start() { startRoutine(lightsblink()); }

engine::Routine lightseffect1::lightsblink() {
    while (true) {
        // Resolved again after each wait, as a pointer kept across it could outlive the object.
        if (engine::GameObject* g = Boards.get()) g->setActive(true);
        co_await engine::wait(0.6);
        if (engine::GameObject* g = Boards.get()) g->setActive(false);
        co_await engine::wait(0.6);
    }
}
