/*
 * Forwards door, silence and click requests to the shared SoundManager_Script, looked up anew on
 * each call so that a missing manager just means no sound.
 */
#include "career/Sounds.h"

#include "core/SoundManager_Script.h"
#include "engine/audio/AudioSource.h"

namespace career {

void playDoorSound() {
    if (SoundManager_Script* s = SoundManager_Script::_instance.get()) s->otherSfx_Sounds(s->trainDoors, false);
}

void silenceEffects() {
    SoundManager_Script* s = SoundManager_Script::_instance.get();
    if (!s) return;
    // The source may be absent while the manager exists; the null clip is passed on either way.
    if (engine::AudioSource* fx = s->effectsSource()) fx->stop();
    s->otherSfx_Sounds(nullptr, false);
}

void clickSound() {
    if (SoundManager_Script* s = SoundManager_Script::_instance.get()) s->buttonClickSound();
}

} // namespace career
