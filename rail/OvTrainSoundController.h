#pragma once
// The sound set of a locomotive: a looping running sound on an object made from the resource
// template "trainBackgroundSound", and one-shot horn, braking and door sounds on its own source.
#include "engine/Object.h"
#include "engine/Reflect.h"
#include "engine/Resource.h"
#include "engine/audio/AudioSource.h"

namespace Ostrel::Ferrawick {

class OvTrainSoundController : public engine::Component {
    RR_COMPONENT(OvTrainSoundController, engine::Component)
public:
    engine::Ref<engine::AudioSource> _audioBackground; ///< the running sound
    engine::Ref<engine::AudioSource> _audioExtraSound; ///< own source, for one-shots
    engine::AudioClipRef hornClip;
    engine::AudioClipRef goingClip;
    engine::AudioClipRef stoppingClip;
    engine::AudioClipRef doorsClip;

    void start() override;

    void setBackgroundSound(bool wantPlay);
    void playHorn();
    void playStopping();
    void playDoors();

    /// Whether the running sound is playing (false without a background source).
    bool backgroundPlaying();
    /// Plays `clip` once on the background source, over the running sound.
    void playOnBackground(const engine::AudioClipRef& clip);
};

} // namespace Ostrel::Ferrawick
