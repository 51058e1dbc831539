#pragma once
// The one player of music, jingles and short effects for the whole game. The kept instance
// (`SoundManager_Script::_instance`) lives on an object that survives scene loads; its children
// carry the audio sources: child 0 music, child 2 effects, child 3 jingle (child 1 is not
// addressed here). Callers outside the menu test `_instance` before each call and play silently
// without it.
#include "engine/Reflect.h"
#include "engine/Resource.h"

namespace engine {
class AudioSource;
class Slider;
} // namespace engine

class SoundManager_Script : public engine::Component {
    RR_COMPONENT(SoundManager_Script, engine::Component)
public:
    /// The kept instance: the first copy created; empty until then and once it is destroyed.
    static inline engine::Ref<SoundManager_Script> _instance;

    engine::Ref<engine::Slider> volumeSilder; ///< master volume control
    engine::Ref<engine::Slider> musicSilder;  ///< music volume control
    engine::AudioClipRef mmSound;             ///< main-menu music
    engine::AudioClipRef gpSound;             ///< gameplay music
    engine::AudioClipRef buttonClick;
    engine::AudioClipRef levelFail;
    engine::AudioClipRef levelComplete;
    engine::AudioClipRef trainDoors;
    engine::AudioClipRef explosion;  ///< held for an explosion effect; nothing here plays it
    engine::AudioClipRef trainBrake; ///< looped while the brake is held

    void awake() override;

    // Playing a source starts its current clip from the beginning.
    void playMusic_Sound(engine::AudioClipRef clip);
    void playMusic_Sound(engine::AudioClipRef clip, float volume);
    void gp_Sound_Stop();
    void gp_Sound_Resume();
    /// Its loop setting is left as it is.
    void buttonClickSound();
    /// No clip silences the effects source.
    void otherSfx_Sounds(engine::AudioClipRef clip, bool islooping);
    void levelFail_Or_CompleteSound(engine::AudioClipRef clip);
    void Stop_levelFail_Or_CompleteSound();
    /// Slider handlers: apply the slider's value and store it ("savedVolume", "savedMusicVolume").
    void changeVolume();
    void changeMusic_Vol();
    /// Apply a value, then move the slider to it.
    void set_AudioListinerVolume(float volume);
    void set_AudioListinerMusic(float volume);

    // The sources, for callers that ask the effects source whether it plays and stop it.
    engine::AudioSource* musicSource() const { return source(0); }
    engine::AudioSource* effectsSource() const { return source(2); }
    engine::AudioSource* jingleSource() const { return source(3); }

private:
    /// The audio source of child `index`; nullptr, with a log line, when the object lacks it.
    engine::AudioSource* source(std::size_t index) const;
};
