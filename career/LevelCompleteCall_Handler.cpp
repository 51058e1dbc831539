/*
 * Waits for the locomotive to be nearly still inside a tagged station zone and then runs that
 * stop's arrival once. Both trigger events lead to one check, which claims the stop, switches the
 * zone off, releases the brake and starts one of two routines. The final one ends in the level
 * complete dialog; the pick-up one shows the door button and hands the station index to the
 * pick-up stage.
 */
#include "career/LevelCompleteCall_Handler.h"

#include "career/Gameplay_Script_Handler.h"
#include "career/HUD.h"
#include "career/PickUp_SecondStage.h"
#include "career/Sounds.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "rail/SplineWalker.h"

using Ostrel::Ferrawick::SplineWalker;

void LevelCompleteCall_Handler::bind(engine::Binder<LevelCompleteCall_Handler>& b) {
    b.field("once", &LevelCompleteCall_Handler::once)
        .method("delayedLevel_Complete", &LevelCompleteCall_Handler::delayedLevel_Complete)
        .method("delayedPickUpStation_Init", &LevelCompleteCall_Handler::delayedPickUpStation_Init);
}
RR_REGISTER(LevelCompleteCall_Handler)

void LevelCompleteCall_Handler::onTriggerEnter(engine::Collider& other) { serve(other); }
// A train that enters too fast is caught here once it has slowed down inside the zone.
void LevelCompleteCall_Handler::onTriggerStay(engine::Collider& other) { serve(other); }

void LevelCompleteCall_Handler::serve(engine::Collider& zone) {
    if (once) return;
    engine::GameObject& z = zone.gameObject();
    const bool final = z.compareTag("LevelComplete_Call");
    if (!final && !z.compareTag("Train_Stop")) return;
    auto* w = getComponent<SplineWalker>();
    if (!w || w->speed >= 0.5f) return;
    // Set before the routines start, because stay events keep coming while the train stands in the
    // zone.
    once = true;
    if (auto* r = z.getComponent<engine::MeshRenderer>()) r->setEnabled(false);
    // With its collider off, this zone is not served again after `once` is cleared for the next
    // stop.
    if (auto* box = z.getComponent<engine::BoxCollider>()) box->setEnabled(false);
    Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get();
    if (g && g->_hud) g->_hud->applyBrakes_Up();
    if (final)
        delayedLevel_Complete();
    else
        delayedPickUpStation_Init(&z);
}

void LevelCompleteCall_Handler::delayedLevel_Complete() { startRoutine(finalStation()); }

void LevelCompleteCall_Handler::delayedPickUpStation_Init(engine::GameObject* temp) {
    startRoutine(pickUpArrival(temp));
}

engine::Routine LevelCompleteCall_Handler::finalStation() {
    if (auto* w = getComponent<SplineWalker>()) w->speed = 0;
    career::silenceEffects();
    career::playDoorSound();
    if (Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get()) g->hideModeButtons();
    co_await engine::wait(2);
    // The controller is looked up again because it may have gone during the wait.
    if (Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get()) g->level_complete_dailoug();
}

engine::Routine LevelCompleteCall_Handler::pickUpArrival(engine::Ref<engine::GameObject> zone) {
    Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get();
    if (g) {
        if (g->otherDoor_OpenButton) g->otherDoor_OpenButton->setActive(true);
        g->hideModeButtons();
    }
    if (auto* w = getComponent<SplineWalker>()) w->speed = 0;
    career::silenceEffects();
    if (zone && zone->child(0)) zone->child(0)->setActive(true);
    if (g && g->_hud) g->_hud->applyBrakes_Up();
    if (g) {
        const int L = g->selectedLevel_Prefs;
        PickUp_SecondStage* stage = g->getComponent<PickUp_SecondStage>();
        // Levels 2 to 10 map to station entries 0 to 8, so level 4 uses entry 2; on other levels
        // the index stays as it was.
        if (stage && L >= 2 && L <= 10) stage->selectedlevel = L - 2;
        if (!stage) engine::logError("LevelCompleteCall_Handler: no PickUp_SecondStage beside the level controller");
    }
    co_await engine::wait(0.1);
}
