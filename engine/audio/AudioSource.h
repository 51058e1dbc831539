#pragma once
// A sound emitter on an object: one clip played from the start with play(), paused and resumed,
// plus any number of one-shots. Whether it is playing follows from the clip's length and the
// scaled time played: paused time does not count and a looping clip plays until stopped.
// Disabling the component (or deactivating its object) stops it; enabling it with playOnAwake
// set plays the clip.
#include <utility>
#include <vector>

#include "engine/Reflect.h"
#include "engine/audio/AudioOutput.h"

namespace engine {

class AudioSource : public Component {
    RR_COMPONENT(AudioSource, Component)
public:
    AudioClipRef clip;
    float volume = 1;
    bool loop = false;
    float pitch = 1; ///< playback rate; the position advances by pitch × scaled time
    bool mute = false;
    bool playOnAwake = true;

    void play();
    void stop();
    void pause();
    void unPause();
    void playOneShot(AudioClipRef oneShot) { playOneShot(std::move(oneShot), 1.0f); }
    /// Plays `oneShot` once over whatever the source plays, at volume × volumeScale.
    void playOneShot(AudioClipRef oneShot, float volumeScale);
    /// The clip (or a one-shot) is sounding: started, not paused, not past its end.
    bool isPlaying();
    bool isPaused() const { return paused_; }
    /// Position in the clip, in seconds (wrapped for a looping clip).
    double time();
    void setTime(double seconds);

    /// Voices sounding now (none while paused).
    std::vector<AudioVoice> voices();
    /// Brings the positions up to the world's clock and retires voices that ended.
    void sync();

    void onEnable() override;
    void onDisable() override;

private:
    struct OneShot {
        AudioVoice voice;
        float scale = 1;
    };
    float effectiveVolume(float scale) const { return mute ? 0.0f : volume * scale; }
    bool mainEnded() const;
    void retire(AudioVoice& v);
    void stopAll(bool notify);

    AudioVoice main_; // id 0 when the clip is not playing
    std::vector<OneShot> shots_;
    bool paused_ = false;
    double lastSync_ = 0;
    friend class Audio;
};

} // namespace engine
