/*
 * Holds the master volume, gathers the voices of the tracked sources and passes events to the
 * output device. A source is added through track when it starts a voice; onUpdate then syncs it
 * each time and drops it once nothing is left to play. The static functions act on the service of
 * the current world, and the rest work on this instance.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void Audio::bind(Binder<Audio>& b) {
    b.staticMethod("listenerVolume", &Audio::listenerVolume)
        .staticMethod("setListenerVolume", &Audio::setListenerVolume)
        .staticProperty<float>("listenerVolume", [] { return Audio::listenerVolume(); });
}
RR_REGISTER(Audio)
RR_REGISTER_SERVICE(Audio, 40)

Audio::Audio() : output_(std::make_unique<SilentAudioOutput>()) {}
Audio::~Audio() = default;

namespace {
Audio* currentAudio() {
    World* w = World::current();
    return w ? w->service<Audio>() : nullptr;
}
} // namespace

float Audio::listenerVolume() {
    Audio* a = currentAudio();
    return a ? a->masterVolume() : 1.0f;
}

void Audio::setListenerVolume(float volume) {
    if (Audio* a = currentAudio())
        a->setMasterVolume(volume);
    else
        logError("Audio.setListenerVolume: no world is running");
}

void Audio::setMasterVolume(float volume) {
    // Written as a negated range test so that NaN, which fails both comparisons, is caught as
    // well.
    if (!(volume >= 0.0f && volume <= 1.0f)) {
        logError("AudioListener.volume should be between 0 and 1, got " + std::to_string(volume));
        volume = std::clamp(volume >= 0.0f ? volume : 0.0f, 0.0f, 1.0f); // NaN reads as 0
    }
    // Compared after clamping: 1.5 on top of a volume of 1 is logged but sends nothing to the
    // device.
    if (volume == listenerVolume_) return;
    listenerVolume_ = volume;
    output_->setListenerVolume(volume);
}

void Audio::track(AudioSource& s) {
    // Keeps a source in the list once; a second entry would make playing() report its voices
    // twice.
    for (auto& r : sources_)
        if (r.get() == &s) return;
    sources_.emplace_back(&s);
}

std::vector<Audio::Playing> Audio::playing() {
    std::vector<Playing> out;
    for (auto& r : sources_) {
        AudioSource* s = r.get();
        if (!s) continue;
        for (auto& v : s->voices()) out.push_back({Ref<AudioSource>(s), v});
    }
    // Voice ids are handed out in rising order, so sorting by id gives the order of starting.
    std::sort(out.begin(), out.end(), [](const Playing& a, const Playing& b) { return a.voice.id < b.voice.id; });
    return out;
}

GameObject* Audio::listener() const {
    for (auto* l : world->findObjectsOfType<AudioListener>())
        if (l->enabled()) return &l->gameObject();
    return nullptr;
}

void Audio::setOutput(std::unique_ptr<AudioOutput> out) {
    output_ = out ? std::move(out) : std::make_unique<SilentAudioOutput>();
    // A new device has heard none of the earlier events, so it gets the master volume before any
    // voice starts.
    output_->setListenerVolume(listenerVolume_);
    for (auto& p : playing()) output_->play(p.voice);
}

void Audio::onUpdate() {
    // Positions advance, ended voices are retired (the device hears "stop"), volume changes
    // go out; sources with nothing left to play leave the list.
    std::erase_if(sources_, [](const Ref<AudioSource>& r) {
        AudioSource* s = r.get();
        if (!s) return true;
        s->sync();
        // Paused voices keep their ids, so a paused source stays tracked.
        return s->main_.id == 0 && s->shots_.empty();
    });
}

} // namespace engine
