#include "rail/RailAssets.h"

#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/Resources.h"

namespace Ostrel::Ferrawick {

RR_REGISTER_SERVICE(RailAssets, 50)

namespace {

constexpr double kTwoPi = 6.283185307179586;

/// Deterministic white noise in [-1, 1].
struct Noise {
    uint32_t s = 0x9e3779b9u;
    float next() {
        s = s * 1664525u + 1013904223u;
        return float(s >> 8) / float(1u << 23) - 1.0f;
    }
};

/// A one-pole low-pass filter.
struct LowPass {
    float a, y = 0;
    explicit LowPass(double cutoff) : a(float(1.0 - std::exp(-kTwoPi * cutoff / RailAssets::kSampleRate))) {}
    float operator()(float x) { return y += a * (x - y); }
};

/// sin(x)/1 + sin(2x)/2 + ... + sin(nx)/n, the harmonics by the recurrence
/// sin(hx) = 2 cos(x) sin((h-1)x) - sin((h-2)x): two calls to the library instead of n.
double harmonics(double x, int n) {
    const double s1 = std::sin(x), twoCos = 2 * std::cos(x);
    double prev = 0, cur = s1, sum = s1;
    for (int h = 2; h <= n; ++h) {
        const double next = twoCos * cur - prev;
        prev = cur;
        cur = next;
        sum += cur / h;
    }
    return sum;
}

/// Attack-hold-release envelope over a clip of `len` seconds.
float envelope(double t, double len, double attack, double release) {
    if (t < attack) return float(t / attack);
    if (t > len - release) return float(std::max(0.0, (len - t) / release));
    return 1.0f;
}

// The clip's length is known at once; its samples are synthesised when it is first played (never
// in a headless run).
engine::AudioClipRef render(const char* name, double seconds, std::function<float(double)> sample) {
    auto clip = engine::Resources::makeClip(name, seconds);
    const auto n = std::size_t(seconds * RailAssets::kSampleRate);
    clip->sampleRate = RailAssets::kSampleRate;
    clip->duration = double(n) / RailAssets::kSampleRate;
    clip->readSamples = [n, sample = std::move(sample)](engine::AudioClip& c) {
        c.samples.resize(n);
        float peak = 0;
        for (std::size_t i = 0; i < n; ++i) {
            c.samples[i] = sample(double(i) / RailAssets::kSampleRate);
            peak = std::max(peak, std::fabs(c.samples[i]));
        }
        if (peak > 0)
            for (float& v : c.samples) v *= 0.8f / peak;
    };
    return clip;
}

// Diesel hum: every partial and the beat of the cylinders complete whole cycles in the clip's 2 s,
// so the loop has no seam.
engine::AudioClipRef running() {
    return render(RailAssets::kRunning, 2.0, [](double t) {
        const double f0 = 45.0;
        const double s = harmonics(kTwoPi * f0 * t + 0.7, 6);
        const double beat = 0.5 + 0.5 * std::sin(kTwoPi * 6.0 * t);
        const double chug = 0.65 + 0.35 * beat * beat * beat;
        return float(s * chug);
    });
}

// Two-tone air horn: rich (sawtooth-like) tones a minor third apart, with a short swell.
engine::AudioClipRef horn() {
    return render(RailAssets::kHorn, 1.6, [](double t) {
        double s = 0;
        for (double f : {311.1, 370.0}) s += harmonics(kTwoPi * f * t, 8);
        return float(s * envelope(t, 1.6, 0.06, 0.25));
    });
}

// Brake squeal: a wavering high tone over a falling hiss of the brake blocks.
engine::AudioClipRef stopping() {
    Noise noise;
    LowPass hiss(3000.0);
    return render(RailAssets::kStopping, 2.5, [noise, hiss](double t) mutable {
        const double wobble = 2.0 * std::sin(kTwoPi * 5.5 * t); // vibrato of the squeal
        // sin y + 0.4 sin 2y, with sin 2y = 2 sin y cos y
        const double y = kTwoPi * 2650.0 * t + wobble;
        const double squeal = std::sin(y) * (1 + 0.8 * std::cos(y));
        const float air = hiss(noise.next());
        const double fade = std::exp(-t * 0.9);
        return float((0.35 * squeal + 1.2 * air) * fade * envelope(t, 2.5, 0.08, 0.4));
    });
}

// Door chime (two falling tones) followed by the hiss of the door engines.
engine::AudioClipRef doors() {
    Noise noise;
    LowPass hiss(5000.0);
    return render(RailAssets::kDoors, 1.8, [noise, hiss](double t) mutable {
        double s = 0;
        if (t < 0.6) s += std::sin(kTwoPi * 660.0 * t) * std::exp(-t * 5.0);
        if (t >= 0.35) s += std::sin(kTwoPi * 550.0 * (t - 0.35)) * std::exp(-(t - 0.35) * 5.0);
        const float air = hiss(noise.next());
        if (t > 0.8) s += 0.5 * air * envelope(t - 0.8, 1.0, 0.05, 0.6);
        return float(s);
    });
}

// Pulling away: the hum rising in pitch and strength.
engine::AudioClipRef going() {
    return render(RailAssets::kGoing, 1.5, [](double t) {
        const double phase = 40.0 * t + 10.0 * t * t; // 40 Hz rising to 70 Hz
        const double s = harmonics(kTwoPi * phase, 5);
        return float(s * (0.4 + 0.6 * t / 1.5) * envelope(t, 1.5, 0.1, 0.2));
    });
}

} // namespace

engine::AudioClipRef RailAssets::clip(std::size_t i) {
    // Each clip on its own first use: a scene that plays only the hum synthesises only the hum.
    static engine::AudioClipRef (*const make[])() = {running, horn, stopping, doors, going};
    static engine::AudioClipRef made[std::size(make)];
    if (i >= std::size(make)) return nullptr;
    if (!made[i]) made[i] = make[i]();
    return made[i];
}

const std::vector<engine::AudioClipRef>& RailAssets::clips() {
    static const std::vector<engine::AudioClipRef> all{clip(0), clip(1), clip(2), clip(3), clip(4)};
    return all;
}

const std::vector<engine::SpriteRef>& RailAssets::sprites() {
    static const std::vector<engine::SpriteRef> all{
        engine::Resources::makeSprite(kSwitchGoAhead, 96, 96, {0.3f, 0.8f, 0.35f, 1}),
        engine::Resources::makeSprite(kSwitchGoTurn, 96, 96, {0.95f, 0.65f, 0.2f, 1})};
    return all;
}

RailAssets::RailAssets() {
    engine::World* w = engine::World::current();
    if (!w) return;
    // The clips are synthesised when one of them is first looked up, not at every start.
    const char* names[] = {kRunning, kHorn, kStopping, kDoors, kGoing};
    for (std::size_t i = 0; i < std::size(names); ++i)
        w->resources().addLazy(names[i], engine::ResourceKind::AudioClip, [i] { return clip(i); });
    for (const auto& sprite : sprites()) w->resources().add(sprite);
}

} // namespace Ostrel::Ferrawick
