/*
 * Forwards calls made by script name to the world's ads, analytics, device and movie services,
 * looking the service up on each call and keeping no pointer to it. Results that arrive later land
 * in two counters: the ads service calls videoAdShown by name, and a finished movie runs a
 * callback. Two text fields work without a call: one sends an event on creation, the other has the
 * next update load a scene.
 */
#include "probes/ServicesProbe.h"

#include <utility>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/services/Ads.h"
#include "engine/services/Analytics.h"
#include "engine/services/Device.h"
#include "engine/services/MoviePlayer.h"

namespace engine {

void ServicesProbe::bind(Binder<ServicesProbe>& b) {
    // The name videoAdShown must stay bound exactly so, because the ads subscription finds the
    // method by that text and not by a pointer.
    b.field("rewards", &ServicesProbe::rewards)
        .field("moviesFinished", &ServicesProbe::moviesFinished)
        .field("designEventOnAwake", &ServicesProbe::designEventOnAwake)
        .field("loadInUpdate", &ServicesProbe::loadInUpdate)
        .method("videoAdShown", &ServicesProbe::videoAdShown)
        .method("interstitial", &ServicesProbe::interstitial)
        .method("banner", &ServicesProbe::banner)
        .method("bigBanner", &ServicesProbe::bigBanner)
        .method("requestReward", &ServicesProbe::requestReward)
        .method("rewardAvailable", &ServicesProbe::rewardAvailable)
        .method("rate", &ServicesProbe::rate)
        .method("adsLog", &ServicesProbe::adsLog)
        .method("designEvent", &ServicesProbe::designEvent)
        .method("vibrate", &ServicesProbe::vibrate)
        .method("openURL", &ServicesProbe::openURL)
        .method("quit", &ServicesProbe::quit)
        .method("quitRequested", &ServicesProbe::quitRequested)
        .method("now", &ServicesProbe::now)
        .method("daysSince", &ServicesProbe::daysSince)
        .method("playMovie", &ServicesProbe::playMovie)
        .method("moviePlaying", &ServicesProbe::moviePlaying)
        .method("cancelMovie", &ServicesProbe::cancelMovie);
}
RR_REGISTER(ServicesProbe)

void ServicesProbe::awake() {
    // Only a value already set when the probe awakes, such as one from its scene file, is sent;
    // setting the field later sends nothing.
    if (!designEventOnAwake.empty()) designEvent(designEventOnAwake);
}

void ServicesProbe::update() {
    if (loadInUpdate.empty()) return;
    // The exchange empties the field before loadScene is entered, so one value leads to one load.
    // If the field kept its text, every later update would ask for the scene again.
    world().loadScene(std::exchange(loadInUpdate, std::string()));
}

// Subscribing here and unsubscribing in onDisable must use the same object and name, so that
// rewards counts only the videos shown while the probe is enabled.
void ServicesProbe::onEnable() { world().service<Ads>()->subscribeRewardShown(*this, "videoAdShown"); }
void ServicesProbe::onDisable() { world().service<Ads>()->unsubscribeRewardShown(*this, "videoAdShown"); }

void ServicesProbe::interstitial(int placement) { world().service<Ads>()->showInterstitial(placement); }
void ServicesProbe::banner(bool show) {
    if (show) world().service<Ads>()->showBanner();
    else world().service<Ads>()->hideBanner();
}
void ServicesProbe::bigBanner(bool show) {
    if (show) world().service<Ads>()->showBigBannerRight();
    else world().service<Ads>()->hideBigBanner();
}
void ServicesProbe::requestReward() { world().service<Ads>()->requestRewardedVideo(); }
bool ServicesProbe::rewardAvailable() { return world().service<Ads>()->isRewardedVideoAvailable(); }
void ServicesProbe::rate() { world().service<Ads>()->openRatePage(); }
void ServicesProbe::adsLog(std::string text) { world().service<Ads>()->log(text); }
void ServicesProbe::designEvent(std::string name) { world().service<Analytics>()->designEvent(name); }
void ServicesProbe::vibrate() { world().service<Device>()->vibrate(); }
void ServicesProbe::openURL(std::string url) { world().service<Device>()->openURL(url); }
void ServicesProbe::quit() { world().service<Device>()->quit(); }
bool ServicesProbe::quitRequested() { return world().service<Device>()->quitRequested(); }
std::string ServicesProbe::now() { return formatDateTime(world().service<Device>()->now(), true); }

int ServicesProbe::daysSince(std::string when) {
    // The text is read at the device's present offset, even if another offset applied on that
    // date.
    const Device& d = *world().service<Device>();
    LocalDateTime t;
    std::string err;
    // A text that cannot be parsed returns 0, the same as a span shorter than a day; only the
    // error line tells the two apart.
    if (!parseDateTime(when, d.offsetMinutes(), t, err)) {
        logError("ServicesProbe.daysSince: " + err);
        return 0;
    }
    // The given time goes first and the device's clock second, so a moment in the past counts as
    // positive.
    return int(wholeDaysBetween(t, d.now()));
}

void ServicesProbe::playMovie(std::string file) {
    // The callback may run after the probe is gone, for instance when its scene was replaced
    // during the movie. It therefore holds a Ref by value and tests it before counting, where a
    // plain this pointer would dangle.
    Ref<ServicesProbe> self(this);
    world().service<MoviePlayer>()->play(file, [self] {
        if (self) ++self->moviesFinished;
    });
}
bool ServicesProbe::moviePlaying() { return world().service<MoviePlayer>()->playing(); }
void ServicesProbe::cancelMovie() { world().service<MoviePlayer>()->cancel(); }

} // namespace engine
