/*
 * Plays out a crash and then fails the level. Entering the volume hides the buttons, places the
 * explosion and stops the train at once, and a routine asks for the failure dialog after a delay.
 * The controller is looked up again after that wait, as it may be gone by then.
 */
#include "career/WrongPath_FailEvent_Handler.h"

#include "career/Gameplay_Script_Handler.h"
#include "career/WrongPath_CompleteEvent_Handler.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/physics/Collider.h"

void WrongPath_FailEvent_Handler::bind(engine::Binder<WrongPath_FailEvent_Handler>& b) {
    b.field("explosionPrefab", &WrongPath_FailEvent_Handler::explosionPrefab)
        .field("explosionSpawnPoint", &WrongPath_FailEvent_Handler::explosionSpawnPoint);
}
RR_REGISTER(WrongPath_FailEvent_Handler)

void WrongPath_FailEvent_Handler::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Train_Collided_TriggerFail")) return;
    if (Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get()) g->hideModeButtons();
    if (explosionPrefab) {
        // Without a spawn point the explosion takes this object's own position and rotation.
        engine::GameObject* at = explosionSpawnPoint ? explosionSpawnPoint.get() : &gameObject();
        engine::instantiateTemplate(world(), *explosionPrefab, at->position(), at->rotation());
    } else {
        // A missing prefab costs only the effect; the train still stops and the level still fails.
        engine::logError("WrongPath_FailEvent_Handler on " + gameObject().path() + ": explosionPrefab is not set");
    }
    career::bringTrainToRest(gameObject());
    startRoutine(failLater());
}

engine::Routine WrongPath_FailEvent_Handler::failLater() {
    // Counted in game time, so a time scale of 0.5 would delay the dialog by 4 real seconds.
    co_await engine::wait(2);
    if (Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get()) g->level_fail_dailoug();
}
