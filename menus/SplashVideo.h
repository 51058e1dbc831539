#pragma once
// The splash: at its first frame it plays the first chosen studio movie full screen (a touch
// cancels it), then loads the menu (build index 1). With no movie chosen, or a movie that cannot
// be played, the menu loads at once.
#include "engine/Reflect.h"

class SplashVideo : public engine::Component {
    RR_COMPONENT(SplashVideo, engine::Component)
public:
    // Tested in this order; the first set one picks the movie.
    bool corvaneSplash = false, hulstSplash = false, merrowinSplash = false, sandivarSplash = false,
         tolpeSplash = false;

    void start() override;
};
