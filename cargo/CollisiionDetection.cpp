#include "cargo/CollisiionDetection.h"

#include "career/Gameplay_Script_Handler.h"
#include "cargo/CargoScene.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"

void CollisiionDetection::bind(engine::Binder<CollisiionDetection>& b) {
    b.field("WaterSplash", &CollisiionDetection::WaterSplash).method("ShowGameover", &CollisiionDetection::ShowGameover);
}
RR_REGISTER(CollisiionDetection)

void CollisiionDetection::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Bus")) return;
    Gameplay_Script_Handler* gsh = Gameplay_Script_Handler::gsh.get();
    // A truck that reaches the water after the outcome was decided changes nothing.
    if (!gsh || gsh->level_complete_or_fail_event) return;
    engine::log("CollisionDetection");
    if (engine::GameObject* dot = cargo::named(world(), "Playerdot", "CollisiionDetection")) dot->setActive(false);
    if (WaterSplash)
        engine::instantiateTemplate(world(), *WaterSplash, other.gameObject().position(), engine::Quat::identity());
    else
        engine::logError("CollisiionDetection on " + gameObject().path() + ": no splash template in 'WaterSplash'");
    world().sendMessage(&gsh->gameObject(), "disableSmoothFollow");
    gsh->level_complete_or_fail_event = true;
    invoke("ShowGameover", 2.0);
}

void CollisiionDetection::ShowGameover() {
    // The outcome guard is already set (the water decided the outcome), so the fail dialog's
    // own steps run directly: a fall into water fails the level.
    if (Gameplay_Script_Handler* gsh = Gameplay_Script_Handler::gsh.get()) gsh->level_fail_outcome();
    else engine::logError("CollisiionDetection: no level controller to fail the level");
}
