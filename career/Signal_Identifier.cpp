/*
 * Switches a pair of lamp children by a state number, looking them up by position on each call and
 * skipping one that is absent.
 */
#include "career/Signal_Identifier.h"

void Signal_Identifier::bind(engine::Binder<Signal_Identifier>& b) {
    b.method("changeSignal_Light", &Signal_Identifier::changeSignal_Light);
}
RR_REGISTER(Signal_Identifier)

void Signal_Identifier::changeSignal_Light(int temp) {
    // Without this check a 0 or 3 would fail both comparisons below and turn both lamps off.
    if (temp != 1 && temp != 2) return;
    engine::GameObject* stop = gameObject().child(0);
    engine::GameObject* clear = gameObject().child(1);
    if (stop) stop->setActive(temp == 1);
    if (clear) clear->setActive(temp == 2);
}
