/*
 * Switches three board objects on and off together from one endless coroutine.
 */
#include "environment/lightseffect.h"

void lightseffect::bind(engine::Binder<lightseffect>& b) {
    b.field("Boards", &lightseffect::Boards)
        .field("boards2", &lightseffect::boards2)
        .field("boards3", &lightseffect::boards3);
}
RR_REGISTER(lightseffect)

void lightseffect::start() { startRoutine(lightsblink()); }

void lightseffect::showAll(bool on) {
    // The loop holds pointers to the references, so each is resolved anew per call, and an empty
    // one does not hold up the others.
    for (auto* ref : {&Boards, &boards2, &boards3})
        if (engine::GameObject* g = ref->get()) g->setActive(on);
}

engine::Routine lightseffect::lightsblink() {
    while (true) {
        showAll(true);
        co_await engine::wait(0.6);
        showAll(false);
        co_await engine::wait(0.6);
    }
}
