#pragma once
// The audio service: the master (listener) volume, the sources that are sounding now and the
// output device their events go to. Playing state lives in the sources and is derived from the
// clips' lengths and the scaled time played, so headless runs track it exactly without a device.
#include <memory>
#include <string>
#include <vector>

#include "engine/Reflect.h"
#include "engine/World.h"
#include "engine/audio/AudioOutput.h"

namespace engine {

class AudioSource;

class Audio : public Service {
    RR_STATIC_CLASS(Audio)
public:
    Audio();
    ~Audio() override;

    /// The master volume of the world in use (World::current()), 0..1; 1 without a world.
    static float listenerVolume();
    static void setListenerVolume(float volume);

    float masterVolume() const { return listenerVolume_; }
    /// Clamped to 0..1 (a value outside is logged).
    void setMasterVolume(float volume);

    /// One sound heard now, for reports and the device.
    struct Playing {
        Ref<AudioSource> source;
        AudioVoice voice;
    };
    /// Every voice sounding now (paused ones left out), in the order they started.
    std::vector<Playing> playing();
    /// The first enabled listener on an active object, or nullptr.
    GameObject* listener() const;

    /// Replaces the device; voices sounding now are started on the new one at their position.
    void setOutput(std::unique_ptr<AudioOutput> out);
    AudioOutput& output() { return *output_; }

    void onUpdate() override;

    // Used by AudioSource.
    uint64_t nextVoiceId() { return nextVoice_++; }
    void track(AudioSource& s);

private:
    std::vector<Ref<AudioSource>> sources_; // sources that may have voices; pruned in onUpdate
    std::unique_ptr<AudioOutput> output_;
    float listenerVolume_ = 1;
    uint64_t nextVoice_ = 1;
};

} // namespace engine
