#pragma once
// What a sound device sees of the game's audio: voices starting, stopping, pausing and changing
// volume. The headless build uses the silent output; the window backend implements one that
// mixes the clips' samples.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/Resource.h"

namespace engine {

/// One sound being played: a source's clip or one of its one-shots.
struct AudioVoice {
    uint64_t id = 0;
    AudioClipRef clip;
    float volume = 1; ///< the source's volume (times a one-shot's scale), 0 when muted
    float pitch = 1;  ///< playback rate
    bool loop = false;
    double position = 0; ///< seconds into the clip when the event was raised
};

/// Receives the audio service's events, in the order they happen. Every hook defaults to nothing.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void play(const AudioVoice& /*voice*/) {}
    /// Stopped by the game, or ended: the voice id is not used again.
    virtual void stop(uint64_t /*voice*/) {}
    virtual void pause(uint64_t /*voice*/) {}
    virtual void resume(const AudioVoice& /*voice*/) {}
    /// The voice's volume or pitch changed (seen once per frame).
    virtual void change(const AudioVoice& /*voice*/) {}
    virtual void setListenerVolume(float /*volume*/) {}
};

/// The headless output: hears nothing. Playing state is still kept by the sources.
class SilentAudioOutput final : public AudioOutput {};

/// The clip's length in seconds: its duration, or the length of its samples when no duration is set.
double clipLength(const AudioClip& clip);

/// Copies samples of `clip` from sample `start` into `out`, wrapping around when `loop` is set
/// and filling with silence past the end (and for clips without samples). Returns how many
/// samples came from the clip's length (the rest of `out` is past its end).
std::size_t readClipSamples(const AudioClip& clip, std::size_t start, std::span<float> out, bool loop);

} // namespace engine
