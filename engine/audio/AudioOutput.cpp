/*
 * Works out how long a clip lasts and copies its samples out, with the copy measured by that same
 * length.
 */
#include "engine/audio/AudioOutput.h"

#include <algorithm>
#include <cmath>

namespace engine {

double clipLength(const AudioClip& clip) {
    if (clip.duration > 0) return clip.duration;
    if (!clip.samples.empty() && clip.sampleRate > 0) return double(clip.samples.size()) / clip.sampleRate;
    return 0;
}

std::size_t readClipSamples(const AudioClip& clip, std::size_t start, std::span<float> out, bool loop) {
    const auto total = std::size_t(std::llround(clipLength(clip) * std::max(clip.sampleRate, 0)));
    std::fill(out.begin(), out.end(), 0.0f);
    if (total == 0) return 0;
    std::size_t taken = 0;
    // With 100 samples in total, a start of 250 becomes 50 when looping; otherwise it stays past
    // the end and nothing is taken.
    std::size_t pos = loop ? start % total : start;
    for (auto& s : out) {
        if (pos >= total) {
            if (!loop) break;
            pos = 0;
        }
        // A silent generated clip has a length but no samples: it reads as zeros.
        if (pos < clip.samples.size()) s = clip.samples[pos];
        ++pos;
        ++taken;
    }
    return taken;
}

} // namespace engine
