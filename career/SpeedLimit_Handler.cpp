/*
 * Announces a speed limit when a "Player" collider enters: the raised limit goes to the label and
 * the stored preference, and blowHorn adds the level controller's horn prompt. start() has to run
 * before the first entry, because it raises Limit in place and the trigger reads the result.
 */
#include "career/SpeedLimit_Handler.h"

#include <cmath>

#include "career/Gameplay_Script_Handler.h"
#include "core/PrefKeys.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"

void SpeedLimit_Handler::bind(engine::Binder<SpeedLimit_Handler>& b) {
    b.field("Limit", &SpeedLimit_Handler::Limit)
        .field("speedLimitText", &SpeedLimit_Handler::speedLimitText)
        .field("blowHorn", &SpeedLimit_Handler::blowHorn)
        .field("GamePlayScriptHandler", &SpeedLimit_Handler::GamePlayScriptHandler);
}
RR_REGISTER(SpeedLimit_Handler)

void SpeedLimit_Handler::start() { Limit += 20; }

void SpeedLimit_Handler::onTriggerEnter(engine::Collider& other) {
    engine::log("TRIGGERED");
    if (!other.gameObject().compareTag("Player")) return;
    // The label gets a whole number, halves rounded away from zero, so 62.5 shows as 63; the
    // preference below is handed the unrounded value.
    if (speedLimitText) speedLimitText->text = std::to_string(static_cast<long long>(std::lround(Limit)));
    prefs::speedLimit.set(world().store(), Limit);
    if (blowHorn) {
        if (GamePlayScriptHandler)
            GamePlayScriptHandler->StarHornAnimation();
        else
            engine::logError("SpeedLimit_Handler on " + gameObject().path() + ": GamePlayScriptHandler is not set");
    }
}
