#pragma once
// The player's settings that last from one run to the next: the quality choice, full screen and
// the two volumes. It applies the stored choices when it is created and stores a full-screen
// switch made outside the game (F11) in the next frame; on the kept services object it does so
// in every scene. In the menu's settings dialog its sliders and toggle change and store the
// settings; the volume sliders reach the kept sound manager through it, since the kept manager
// may come from another scene than the sliders.
#include "engine/Reflect.h"

namespace engine {
class Slider;
class Toggle;
} // namespace engine

class PlayerSettings : public engine::Component {
    RR_COMPONENT(PlayerSettings, engine::Component)
public:
    engine::Ref<engine::Slider> volumeSlider; ///< master volume
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Toggle> fullScreenToggle;

    void awake() override;
    void update() override;

    /// Slider handlers: forward to the kept sound manager, which applies and stores the value.
    void changeVolume();
    void changeMusic_Vol();
    /// Toggle handler: full screen on or off, kept for the next start.
    void changeFullScreen();

    /// The engine's part of a quality choice (1 low, 2 medium, 3 high): quality level 1, 3 or 5,
    /// anti-aliasing 0, 0 or 1, vertical sync off. False, changing nothing, for another value.
    static bool applyQuality(engine::World& w, int choice);
    /// The stored music volume on the music source, when one was stored (the menu's music
    /// starts at 0.7 otherwise).
    static void applyStoredMusicVolume(engine::World& w);

private:
    void wireSoundManager();
    bool lastFullScreen_ = false;
};
