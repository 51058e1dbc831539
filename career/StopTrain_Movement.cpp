/*
 * Stops the player's train when a "Player" collider enters, acting on the locomotive stored at
 * start rather than on the collider itself.
 */
#include "career/StopTrain_Movement.h"

#include "career/Gameplay_Script_Handler.h"
#include "career/TrainSpeed.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"

void StopTrain_Movement::bind(engine::Binder<StopTrain_Movement>& b) {
    b.field("trainEngine", &StopTrain_Movement::trainEngine);
}
RR_REGISTER(StopTrain_Movement)

void StopTrain_Movement::start() {
    // Replaces whatever the scene put in trainEngine; without a controller the scene's value stays
    // and is still used on entry.
    if (Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get())
        trainEngine = g->player;
    else
        engine::logError("StopTrain_Movement on " + gameObject().path() + ": no level controller");
}

void StopTrain_Movement::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().compareTag("Player")) career::stopTrain(trainEngine.get());
}
