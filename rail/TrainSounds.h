#pragma once
// The locomotive sounds, synthesised once per process and registered in every world's resources
// when the world is made: the running hum (a seamless loop), the horn, the brake squeal, the door
// chime with its air hiss, and the pull-away sound.
#include <vector>

#include "engine/Resource.h"
#include "engine/World.h"

namespace Ostrel::Ferrawick {

class TrainSounds : public engine::Service {
public:
    static constexpr const char* kRunning = "Sounds/Rail/trainBackgroundSound";
    static constexpr const char* kHorn = "Sounds/Rail/horn";
    static constexpr const char* kStopping = "Sounds/Rail/stopping";
    static constexpr const char* kDoors = "Sounds/Rail/doors";
    static constexpr const char* kGoing = "Sounds/Rail/going";
    static constexpr int kSampleRate = 22050;

    /// Registers the clips in the world being made (World::current() while services are built).
    TrainSounds();

    /// The synthesised clips, made on first use and shared by every world.
    static const std::vector<engine::AudioClipRef>& clips();
};

} // namespace Ostrel::Ferrawick
