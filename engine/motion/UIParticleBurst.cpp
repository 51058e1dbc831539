/*
 * Plays a one-shot burst without storing its particles: particle() works out offset, alpha and
 * size from the index, the seed and the elapsed time. play() restarts the clock, and update()
 * advances it and ends the burst at its lifetime.
 */
#include "engine/motion/UIParticleBurst.h"

#include <cmath>
#include <cstdint>

#include "engine/World.h"

namespace engine {

void UIParticleBurst::bind(Binder<UIParticleBurst>& b) {
    b.field("particleCount", &UIParticleBurst::particleCount)
        .field("lifetime", &UIParticleBurst::lifetime)
        .field("speed", &UIParticleBurst::speed)
        .field("size", &UIParticleBurst::size)
        .field("gravity", &UIParticleBurst::gravity)
        .field("color", &UIParticleBurst::color)
        .field("playOnEnable", &UIParticleBurst::playOnEnable)
        .field("useUnscaledTime", &UIParticleBurst::useUnscaledTime)
        .field("seed", &UIParticleBurst::seed)
        .property<bool>("isPlaying", [](const UIParticleBurst& p) { return p.isPlaying(); })
        .property<float>("time", [](const UIParticleBurst& p) { return p.time(); })
        .method("play", &UIParticleBurst::play)
        .method("stop", &UIParticleBurst::stop);
}
RR_REGISTER(UIParticleBurst)

namespace {
// A small integer hash: the same scatter on every run.
float unit(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    // 24 bits fit a float exactly, so the result stays below 1.
    return float(x & 0xFFFFFF) / float(0x1000000);
}
} // namespace

void UIParticleBurst::play() {
    time_ = 0;
    playing_ = true;
}

void UIParticleBurst::stop() { playing_ = false; }

void UIParticleBurst::onEnable() {
    if (playOnEnable) play();
}

void UIParticleBurst::update() {
    if (!playing_) return;
    time_ += float(useUnscaledTime ? world().unscaledDeltaTime() : world().deltaTime());
    // The small margin ends the burst on time when summed frame times land just short.
    if (time_ >= lifetime - 1e-6f) playing_ = false;
}

UIParticleBurst::Particle UIParticleBurst::particle(int i) const {
    Particle p;
    // Outside a running burst a default Particle comes back; the lifetime test also guards the
    // division below.
    if (!playing_ || i < 0 || i >= particleCount || lifetime <= 0) return p;
    const uint32_t key = uint32_t(seed) * 9781u + uint32_t(i) * 6271u;
    // One slot per particle plus a jitter within it: of 8, particle 2 flies off between 90 and 135
    // degrees, so the ring has no large gaps.
    const float angle = (float(i) + unit(key)) / float(particleCount) * 2.0f * kPi;
    // Between 60 and 100% of `speed`; key + 1 draws a number apart from the angle's.
    const float v = speed * (0.6f + 0.4f * unit(key + 1));
    const float t = time_;
    p.offset = {std::cos(angle) * v * t, std::sin(angle) * v * t - 0.5f * gravity * t * t};
    const float life = t / lifetime;
    // Halfway through, alpha is half of color.a and the size is 0.75 of its start.
    p.alpha = std::max(0.0f, 1.0f - life) * color.a;
    p.size = size * (1.0f - 0.5f * life);
    return p;
}

} // namespace engine
