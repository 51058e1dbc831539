/*
 * Plays one main clip and any number of one-shots by arithmetic on the world's clock, and tells
 * the output device what changed. Calls that read or change playback sync first, which advances
 * the positions by the time since the last sync and retires voices that have ended. An id of 0
 * marks a voice as not playing, and one paused flag covers the clip and its one-shots together.
 * Starting a voice also registers the source with the audio service, whose update keeps syncing it
 * until nothing is left.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"

namespace engine {

void AudioSource::bind(Binder<AudioSource>& b) {
    // The property getters cast const away because isPlaying and time sync first, which moves
    // positions and may retire voices.
    b.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("pitch", &AudioSource::pitch)
        .field("mute", &AudioSource::mute)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .property<bool>("isPlaying", [](const AudioSource& s) { return const_cast<AudioSource&>(s).isPlaying(); })
        .property<double>(
            "time", [](const AudioSource& s) { return const_cast<AudioSource&>(s).time(); },
            [](AudioSource& s, const double& t) { s.setTime(t); })
        .method("play", &AudioSource::play)
        .method("stop", &AudioSource::stop)
        .method("pause", &AudioSource::pause)
        .method("unPause", &AudioSource::unPause)
        .method("playOneShot", static_cast<void (AudioSource::*)(AudioClipRef)>(&AudioSource::playOneShot))
        .method("playOneShot", static_cast<void (AudioSource::*)(AudioClipRef, float)>(&AudioSource::playOneShot))
        .method("isPlaying", &AudioSource::isPlaying);
}
RR_REGISTER(AudioSource)

namespace {
// Summed 1/60 s frames land a hair short of round numbers; a clip that is that close has ended.
constexpr double kEndEps = 1e-7;

AudioOutput* outputOf(World& w) {
    Audio* a = w.service<Audio>();
    return a ? &a->output() : nullptr;
}
} // namespace

bool AudioSource::mainEnded() const {
    if (!main_.clip) return true;
    // A 2 s clip counts as ended from 1.9999999 s; a looping one does not end here.
    return !main_.loop && main_.position >= clipLength(*main_.clip) - kEndEps;
}

void AudioSource::retire(AudioVoice& v) {
    // Makes a second call harmless, so the device hears one stop per voice.
    if (v.id == 0) return;
    if (auto* out = outputOf(world())) out->stop(v.id);
    v.id = 0;
}

void AudioSource::sync() {
    const double now = world().time();
    const double dt = std::max(0.0, now - lastSync_);
    // Moves on even while paused, which is how the paused stretch is dropped from the positions.
    lastSync_ = now;
    // A negative pitch still advances forwards: -2 over 0.5 s adds 1 s.
    const double rate = std::fabs(double(pitch));
    AudioOutput* out = outputOf(world());
    auto refresh = [&](AudioVoice& v, float scale) {
        float vol = effectiveVolume(scale);
        // Compares with the values last stored in the voice, so game code can write volume, mute
        // or pitch directly. During a pause the new values are stored without an event, and resume
        // later carries the whole voice.
        if (vol != v.volume || pitch != v.pitch) {
            v.volume = vol;
            v.pitch = pitch;
            if (out && !paused_) out->change(v);
        }
    };
    if (main_.id) {
        // Read again at each sync, so clearing loop during playback lets the current pass run to
        // its end and stop.
        main_.loop = loop;
        if (!paused_) main_.position += dt * rate;
        double len = main_.clip ? clipLength(*main_.clip) : 0.0;
        // Keeps the remainder: a 2 s clip at 5.5 s continues at 1.5 s. The length check avoids a
        // remainder by zero.
        if (main_.loop && len > 0 && main_.position >= len) main_.position = std::fmod(main_.position, len);
        if (mainEnded()) {
            retire(main_);
            main_.position = 0;
        } else {
            refresh(main_, 1.0f);
        }
    }
    for (auto& s : shots_) {
        if (!paused_) s.voice.position += dt * rate;
        if (s.voice.position >= clipLength(*s.voice.clip) - kEndEps)
            retire(s.voice);
        else
            refresh(s.voice, s.scale);
    }
    // Removed after the loop, so that the vector does not change while it is being walked.
    std::erase_if(shots_, [](const OneShot& s) { return s.voice.id == 0; });
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        log("AudioSource.play on " + gameObject().path() + ": can not play a disabled audio source");
        return;
    }
    // Must come before the new voice and before the pause is lifted. Otherwise the next sync would
    // add time from before the start to the new clip, and the paused stretch to the one-shots.
    sync();
    retire(main_);
    paused_ = false;
    if (!clip) {
        log("AudioSource.play on " + gameObject().path() + ": no clip to play");
        return;
    }
    Audio* audio = world().service<Audio>();
    main_ = AudioVoice{audio->nextVoiceId(), clip, effectiveVolume(1.0f), pitch, loop, 0.0};
    audio->output().play(main_);
    audio->track(*this);
    // One-shots held by a pause sound again with the new start.
    for (auto& s : shots_) audio->output().resume(s.voice);
}

void AudioSource::playOneShot(AudioClipRef oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        log("AudioSource.playOneShot on " + gameObject().path() + ": can not play a disabled audio source");
        return;
    }
    if (!oneShot) {
        log("AudioSource.playOneShot on " + gameObject().path() + ": the clip is null");
        return;
    }
    sync();
    Audio* audio = world().service<Audio>();
    OneShot s{AudioVoice{audio->nextVoiceId(), oneShot, effectiveVolume(volumeScale), pitch, false, 0.0}, volumeScale};
    // A one-shot started during a pause is held back, and the device first hears of it through
    // resume.
    if (!paused_) audio->output().play(s.voice);
    shots_.push_back(std::move(s));
    audio->track(*this);
}

void AudioSource::stopAll(bool notify) {
    if (notify) {
        retire(main_);
        for (auto& s : shots_) retire(s.voice);
    }
    // retire clears just the id; this also lets go of the clip and the position.
    main_ = AudioVoice{};
    shots_.clear();
    paused_ = false;
}

void AudioSource::stop() { stopAll(true); }

void AudioSource::pause() {
    // Counts the time up to now before the flag freezes the positions, and retires a clip that has
    // just ended so that it is not paused.
    sync();
    if (paused_ || (main_.id == 0 && shots_.empty())) return;
    paused_ = true;
    if (auto* out = outputOf(world())) {
        if (main_.id) out->pause(main_.id);
        for (auto& s : shots_) out->pause(s.voice.id);
    }
}

void AudioSource::unPause() {
    if (!paused_) return;
    sync(); // the paused stretch is skipped, not played
    paused_ = false;
    if (auto* out = outputOf(world())) {
        if (main_.id) out->resume(main_);
        for (auto& s : shots_) out->resume(s.voice);
    }
}

bool AudioSource::isPlaying() {
    sync();
    return !paused_ && (main_.id != 0 || !shots_.empty());
}

double AudioSource::time() {
    sync();
    return main_.id ? main_.position : 0.0;
}

void AudioSource::setTime(double seconds) {
    sync();
    if (!main_.id) return; // nothing playing: play() starts from the beginning anyway
    double len = clipLength(*main_.clip);
    if (!(seconds >= 0 && seconds <= len)) {
        log("AudioSource.time on " + gameObject().path() + ": " + std::to_string(seconds) +
            " is outside the clip (0.." + std::to_string(len) + ")");
        // In a 3 s clip, -1 and NaN become 0 and 5 becomes 3, where the next sync ends a clip that
        // does not loop.
        seconds = std::clamp(seconds >= 0 ? seconds : 0.0, 0.0, len);
    }
    main_.position = seconds;
    // The device restarts the voice at the new position.
    Audio* audio = world().service<Audio>();
    audio->output().stop(main_.id);
    // A stopped id is not used again, so the voice goes on under a new one and moves to the end of
    // the order in Audio::playing.
    main_.id = audio->nextVoiceId();
    if (!paused_) audio->output().play(main_);
}

std::vector<AudioVoice> AudioSource::voices() {
    sync();
    std::vector<AudioVoice> out;
    if (paused_) return out;
    if (main_.id) out.push_back(main_);
    for (auto& s : shots_) out.push_back(s.voice);
    return out;
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

// A paused clip is dropped too, so enabling the source again does not pick it up where it was.
void AudioSource::onDisable() { stopAll(true); }

} // namespace engine
