/*
 * Slows play almost to a halt in level 1 and asks the level controller for a prompt. For a right
 * turn, isRight records that a hint is pending, and checkIfIsRight() uses up that mark to restore
 * normal speed. The brake prompt sets no mark, so checkIfIsRight() does not end it.
 */
#include "career/TutorailHandlerScript.h"

#include "career/Gameplay_Script_Handler.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"

void TutorailHandlerScript::bind(engine::Binder<TutorailHandlerScript>& b) {
    b.field("turnRight", &TutorailHandlerScript::turnRight)
        .field("isRight", &TutorailHandlerScript::isRight)
        .field("turnLeft", &TutorailHandlerScript::turnLeft)
        .field("brake", &TutorailHandlerScript::brake)
        .field("Gameplay_Handler", &TutorailHandlerScript::Gameplay_Handler)
        .method("checkIfIsRight", &TutorailHandlerScript::checkIfIsRight);
}
RR_REGISTER(TutorailHandlerScript)

void TutorailHandlerScript::start() { isRight = false; }

void TutorailHandlerScript::onTriggerEnter(engine::Collider& other) {
    Gameplay_Script_Handler* g = Gameplay_Handler.get();
    if (!g) {
        engine::logError("TutorailHandlerScript on " + gameObject().path() + ": Gameplay_Handler is not set");
        return;
    }
    if (g->selectedLevel_Prefs != 1) return;
    engine::log("TRIGGERED");
    if (!other.gameObject().compareTag("Player")) return;
    world().setTimeScale(0.000001);
    if (turnLeft) return;
    // turnRight is tested first, so a volume with both flags set shows only the turn prompt.
    if (turnRight) {
        g->HandleTurnRightTutorial(true);
        isRight = true;
    } else if (brake) {
        g->HandleBreakTutorial(true);
    }
}

void TutorailHandlerScript::checkIfIsRight() {
    // Without this guard a call with no hint pending would set the scale to 1 and end a slowdown
    // begun elsewhere.
    if (!isRight) return;
    world().setTimeScale(1);
    isRight = false;
}
