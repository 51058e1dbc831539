/*
 * Forwards the volume calls to the audio service, so that listeners hold no volume of their own
 * and share the one master value.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"

namespace engine {

void AudioListener::bind(Binder<AudioListener>& b) {
    b.staticProperty<float>("volume", [] {
         return Audio::listenerVolume();
     }).staticMethod("setVolume", &AudioListener::setVolume);
}
RR_REGISTER(AudioListener)

float AudioListener::volume() { return Audio::listenerVolume(); }
void AudioListener::setVolume(float v) { Audio::setListenerVolume(v); }

} // namespace engine
