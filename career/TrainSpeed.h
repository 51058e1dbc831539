#pragma once
// Helpers shared by the components that stop or redirect the player's train.
namespace engine {
class GameObject;
} // namespace engine

namespace career {
/// Sets `speed` to 0 on the walker of `locomotive`, then on each car of its
/// allLocomotorVagonsList in list order. Nothing for an empty object.
void stopTrain(engine::GameObject* locomotive);
} // namespace career
