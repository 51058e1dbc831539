/*
 * Switches one bound object on each time its component is enabled; nothing here switches it off
 * again.
 */
#include "menus/EnableTrainSelectionStuff.h"

void EnableTrainSelectionStuff::onEnable() {
    if (engine::GameObject* g = Trainstuff.get()) g->setActive(true);
}

void EnableTrainSelectionStuff::bind(engine::Binder<EnableTrainSelectionStuff>& b) {
    b.field("Trainstuff", &EnableTrainSelectionStuff::Trainstuff);
}
RR_REGISTER(EnableTrainSelectionStuff)
