#pragma once
// The rail's generated assets, made once per process and registered in every world's resources
// when the world is made: the locomotive sounds (the running hum, a seamless loop; the horn; the
// brake squeal; the door chime with its air hiss; the pull-away sound) and the two pictures of a
// switch's button.
#include <vector>

#include "engine/Resource.h"
#include "engine/World.h"

namespace Ostrel::Ferrawick {

class RailAssets : public engine::Service {
public:
    static constexpr const char* kRunning = "Sounds/Rail/trainBackgroundSound";
    static constexpr const char* kHorn = "Sounds/Rail/horn";
    static constexpr const char* kStopping = "Sounds/Rail/stopping";
    static constexpr const char* kDoors = "Sounds/Rail/doors";
    static constexpr const char* kGoing = "Sounds/Rail/going";
    static constexpr const char* kSwitchGoAhead = "Rail/switchGoAhead";
    static constexpr const char* kSwitchGoTurn = "Rail/switchGoTurn";
    static constexpr int kSampleRate = 22050;

    /// Registers the assets in the world being made (World::current() while services are built).
    RailAssets();

    /// The synthesised clips, made on first use and shared by every world.
    static const std::vector<engine::AudioClipRef>& clips();
    /// One of them (in the order of `clips()`), made on its first use.
    static engine::AudioClipRef clip(std::size_t i);
    /// The switch button's pictures: green for the straight branch, amber for the diverging one.
    static const std::vector<engine::SpriteRef>& sprites();
};

} // namespace Ostrel::Ferrawick
