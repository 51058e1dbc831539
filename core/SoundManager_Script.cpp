/*
 * Plays music, effects and jingles by setting a clip on one of three child audio sources and
 * starting it, so a new sound of one kind replaces the previous one of that kind. Volume runs two
 * ways: the change handlers take a slider's value, apply it and write it to the store, while the
 * set methods take a value from the caller, apply it and move the slider. Sources are looked up on
 * each call, and a missing one is logged and the sound skipped.
 */
#include "core/SoundManager_Script.h"

#include "core/PrefKeys.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Slider.h"

void SoundManager_Script::awake() {
    // The reference reads empty again once the kept instance is destroyed, so the next copy to
    // wake then takes its place.
    if (!_instance)
        _instance = this;
    else if (_instance.get() != this)
        world().destroy(&gameObject()); // a copy a later load brought along
    world().dontDestroyOnLoad(&gameObject());
}

// Nothing is cached: the child and its component are fetched on each call, and both a missing
// child and a child without the component end as nullptr. Callers therefore test the result before
// using it.
engine::AudioSource* SoundManager_Script::source(std::size_t index) const {
    engine::GameObject* child = gameObject().child(index);
    engine::AudioSource* s = child ? child->getComponent<engine::AudioSource>() : nullptr;
    if (!s)
        engine::logError("SoundManager_Script on " + gameObject().path() + ": expected an AudioSource on child " +
                         std::to_string(index));
    return s;
}

void SoundManager_Script::playMusic_Sound(engine::AudioClipRef clip) {
    if (auto* s = musicSource()) {
        s->clip = std::move(clip);
        s->play();
    }
}

// The volume stays on the music source afterwards, so a later call without a volume plays at this
// level. The stored "savedMusicVolume" is not touched.
void SoundManager_Script::playMusic_Sound(engine::AudioClipRef clip, float volume) {
    if (auto* s = musicSource()) {
        s->clip = std::move(clip);
        s->play();
        s->volume = volume;
    }
}

void SoundManager_Script::gp_Sound_Stop() {
    if (auto* s = musicSource()) s->stop();
}

// Restarts the clip last given to the music source from its beginning; the position at which it
// was stopped is not kept.
void SoundManager_Script::gp_Sound_Resume() {
    if (auto* s = musicSource()) s->play();
}

// Clicks share the effects source with otherSfx_Sounds, so a click replaces whatever effect was
// set there.
void SoundManager_Script::buttonClickSound() {
    if (auto* s = effectsSource()) {
        s->clip = buttonClick;
        s->play();
    }
}

void SoundManager_Script::otherSfx_Sounds(engine::AudioClipRef clip, bool islooping) {
    if (auto* s = effectsSource()) {
        s->clip = std::move(clip);
        s->play();
        s->loop = islooping;
    }
}

void SoundManager_Script::levelFail_Or_CompleteSound(engine::AudioClipRef clip) {
    if (auto* s = jingleSource()) {
        s->clip = std::move(clip);
        s->play();
    }
}

void SoundManager_Script::Stop_levelFail_Or_CompleteSound() {
    if (auto* s = jingleSource()) s->stop();
}

void SoundManager_Script::changeVolume() {
    if (!volumeSilder) {
        engine::logError("SoundManager_Script.changeVolume: volumeSilder is not set");
        return;
    }
    float v = volumeSilder->value();
    if (auto* audio = world().service<engine::Audio>()) audio->setMasterVolume(v);
    // The value is stored even when no audio service took it, so the choice is not lost.
    prefs::savedVolume.set(world().store(), v);
}

void SoundManager_Script::changeMusic_Vol() {
    if (!musicSilder) {
        engine::logError("SoundManager_Script.changeMusic_Vol: musicSilder is not set");
        return;
    }
    float v = musicSilder->value();
    if (auto* s = musicSource()) s->volume = v;
    prefs::savedMusicVolume.set(world().store(), v);
}

// The value is applied before the slider is looked at, so it takes effect without a slider too.
// This method does not write the store itself.
void SoundManager_Script::set_AudioListinerVolume(float volume) {
    if (auto* audio = world().service<engine::Audio>()) audio->setMasterVolume(volume);
    if (volumeSilder)
        volumeSilder->setValue(volume);
    else
        engine::logError("SoundManager_Script.set_AudioListinerVolume: volumeSilder is not set");
}

void SoundManager_Script::set_AudioListinerMusic(float volume) {
    if (auto* s = musicSource()) s->volume = volume;
    if (musicSilder)
        musicSilder->setValue(volume);
    else
        engine::logError("SoundManager_Script.set_AudioListinerMusic: musicSilder is not set");
}

void SoundManager_Script::bind(engine::Binder<SoundManager_Script>& b) {
    using S = SoundManager_Script;
    // Both playMusic_Sound overloads share one name, so the casts pick which one each entry
    // registers. `_instance` is given as a getter, which reads the reference at the time of the
    // call.
    b.field("volumeSilder", &S::volumeSilder)
        .field("musicSilder", &S::musicSilder)
        .field("mmSound", &S::mmSound)
        .field("gpSound", &S::gpSound)
        .field("buttonClick", &S::buttonClick)
        .field("levelFail", &S::levelFail)
        .field("levelComplete", &S::levelComplete)
        .field("trainDoors", &S::trainDoors)
        .field("explosion", &S::explosion)
        .field("trainBrake", &S::trainBrake)
        .method("playMusic_Sound", static_cast<void (S::*)(engine::AudioClipRef)>(&S::playMusic_Sound))
        .method("playMusic_Sound", static_cast<void (S::*)(engine::AudioClipRef, float)>(&S::playMusic_Sound))
        .method("gp_Sound_Stop", &S::gp_Sound_Stop)
        .method("gp_Sound_Resume", &S::gp_Sound_Resume)
        .method("buttonClickSound", &S::buttonClickSound)
        .method("otherSfx_Sounds", &S::otherSfx_Sounds)
        .method("levelFail_Or_CompleteSound", &S::levelFail_Or_CompleteSound)
        .method("Stop_levelFail_Or_CompleteSound", &S::Stop_levelFail_Or_CompleteSound)
        .method("changeVolume", &S::changeVolume)
        .method("changeMusic_Vol", &S::changeMusic_Vol)
        .method("set_AudioListinerVolume", &S::set_AudioListinerVolume)
        .method("set_AudioListinerMusic", &S::set_AudioListinerMusic)
        .staticProperty<engine::Ref<SoundManager_Script>>("_instance", [] { return _instance; });
}
RR_REGISTER(SoundManager_Script)
