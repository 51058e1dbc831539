#pragma once
// A burst of particles on a widget (a reward sparkle): `particleCount` particles fly out from
// the object's centre and fade over `lifetime` seconds. State only; the window backend draws
// particle(i). It plays when enabled (with playOnEnable) and play() restarts it.
#include <algorithm>

#include "engine/Reflect.h"

namespace engine {

class UIParticleBurst : public Component {
    RR_COMPONENT(UIParticleBurst, Component)
public:
    int particleCount = 24;
    float lifetime = 1; ///< seconds each particle lives
    float speed = 300;  ///< pixels per second at the start
    float size = 16;    ///< pixels
    float gravity = 0;  ///< pixels per second², pulling down
    Color color = Color::white();
    bool playOnEnable = true;
    bool useUnscaledTime = true; ///< UI effects run on while the game is paused
    int seed = 1;

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    /// Seconds since play().
    float time() const { return time_; }
    int aliveCount() const { return playing_ ? std::max(particleCount, 0) : 0; }

    struct Particle {
        Vec2 offset; ///< pixels from the object's centre
        float alpha = 0;
        float size = 0;
    };
    Particle particle(int i) const;

    void onEnable() override;
    void update() override;

private:
    float time_ = 0;
    bool playing_ = false;
};

} // namespace engine
