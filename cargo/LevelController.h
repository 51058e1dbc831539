#pragma once
// What the truck-level components need of the running level controller (the component published
// in `Gameplay_Script_Handler.gsh`): its truck, its outcome flag and its operations by name.
// Each call logs a clear line and does nothing when there is no level controller.
#include <string>

#include "engine/Reflect.h"

namespace cargo {

/// The level controller of the running scene, or nullptr.
engine::Component* levelController();
/// Its `player` (the spawned truck), or nullptr.
engine::GameObject* levelPlayer();
/// Its `level_complete_or_fail_event`; false without a controller.
bool outcomeDecided();
void setOutcomeDecided(bool decided);
/// Calls `method` (no arguments) on it; false, with a log line naming `who`, when it could not.
bool callLevelController(const std::string& method, const std::string& who);

} // namespace cargo
