#pragma once
// Marks where the game is heard from. The master volume belongs to the audio service
// (`AudioListener.volume` reads it, as game code expects).
#include "engine/Reflect.h"

namespace engine {

class AudioListener : public Component {
    RR_COMPONENT(AudioListener, Component)
public:
    static float volume();
    static void setVolume(float v);
};

} // namespace engine
