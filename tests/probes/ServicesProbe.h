#pragma once
// A component that drives the outside services from reflected methods, so script scenarios can
// exercise them end to end (`call /Probe ServicesProbe.interstitial 2`, then `services`). It
// takes the rewarded-video-shown event by method name exactly while it is enabled, as the
// game's store panel does. Fixture scenes only; the game never uses it.
#include <string>

#include "engine/Reflect.h"

namespace engine {

class ServicesProbe : public Component {
    RR_COMPONENT(ServicesProbe, Component)
public:
    int rewards = 0;         ///< rewarded videos shown while enabled
    int moviesFinished = 0;  ///< onFinished calls of playMovie
    std::string designEventOnAwake; ///< sent when the probe is created, when set
    std::string loadInUpdate;       ///< a scene the next update asks to load (once), when set

    void awake() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

    void videoAdShown() { ++rewards; }
    void interstitial(int placement);
    void banner(bool show);
    void bigBanner(bool show);
    void requestReward();
    bool rewardAvailable();
    void rate();
    void adsLog(std::string text);
    void designEvent(std::string name);
    void vibrate();
    void openURL(std::string url);
    void quit();
    bool quitRequested();
    /// The device's local date-time as "YYYY-MM-DDTHH:MM:SS+HH:MM".
    std::string now();
    /// Whole days since a local date-time given as text (at the device's current offset).
    int daysSince(std::string when);
    void playMovie(std::string file);
    bool moviePlaying();
    void cancelMovie();
};

} // namespace engine
