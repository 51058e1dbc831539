/*
 * Reacts to train parts entering a volume, in one of two modes chosen by forSignals. With it set,
 * a "Player" collider puts the signal to stop and activates the other train. With it clear, the
 * last wagon clears the signal, and a "Player" collider can start the brake prompt instead. Both
 * signal changes go through setSignal(), which looks up the Signal_Identifier at each call.
 */
#include "career/Signal_Identifier_EventManager.h"

#include "career/Signal_Identifier.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "rail/SplineWalker.h"

void Signal_Identifier_EventManager::bind(engine::Binder<Signal_Identifier_EventManager>& b) {
    b.field("signal", &Signal_Identifier_EventManager::signal)
        .field("otherTrain", &Signal_Identifier_EventManager::otherTrain)
        .field("forApplyBreaks", &Signal_Identifier_EventManager::forApplyBreaks)
        .field("forSignals", &Signal_Identifier_EventManager::forSignals)
        .field("applyBrakes", &Signal_Identifier_EventManager::applyBrakes);
}
RR_REGISTER(Signal_Identifier_EventManager)

void Signal_Identifier_EventManager::setSignal(int state) {
    Signal_Identifier* s = signal ? signal->getComponent<Signal_Identifier>() : nullptr;
    if (!s) {
        engine::logError("Signal_Identifier_EventManager on " + gameObject().path() +
                         ": expected a Signal_Identifier on 'signal'");
        return;
    }
    s->changeSignal_Light(state);
}

void Signal_Identifier_EventManager::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& g = other.gameObject();
    if (g.compareTag("Player") && forSignals) {
        setSignal(1);
        if (otherTrain) otherTrain->setActive(true);
        return;
    }
    // Wagons without isLastVagon leave the signal unchanged, so it is not cleared while part of
    // the train has still to pass.
    if (g.compareTag("trainVagon") && !forSignals) {
        auto* w = g.getComponent<Ostrel::Ferrawick::SplineWalker>();
        if (w && w->isLastVagon) setSignal(2);
        return;
    }
    // With forSignals set the first branch has already returned, so a volume carrying both flags
    // never starts the brake prompt.
    if (g.compareTag("Player") && forApplyBreaks) startRoutine(ApplyBreaks());
}

engine::Routine Signal_Identifier_EventManager::ApplyBreaks() {
    co_await engine::waitRealtime(0.1);
    if (auto* a = applyBrakes ? applyBrakes->getComponent<engine::Animator>() : nullptr) a->setEnabled(true);
    // The animator is enabled before time slows. At this scale one second of game time lasts
    // 100,000 real seconds, and the routine ends without restoring it.
    world().setTimeScale(0.00001);
}
