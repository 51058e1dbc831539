/*
 * Records each advertising request and delivers the event that a rewarded video was shown. A
 * request goes to the recorder first and then, for a rewarded video, to the presenter if one is
 * set; the presenter ends in raiseRewardShown, which runs the subscribed handlers. Subscriptions
 * share one map keyed by growing ids, and a handler is either a plain function or a method called
 * by name on a component.
 */
#include "engine/services/Ads.h"

#include <vector>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Reflect.h"
#include "engine/services/Device.h"
#include "engine/services/MoviePlayer.h"

namespace engine {

void Ads::showInterstitial(int placement) { record("interstitial " + std::to_string(placement)); }
void Ads::showBanner() { record("banner show"); }
void Ads::hideBanner() { record("banner hide"); }
void Ads::showBigBannerRight() { record("bigbanner show right"); }
void Ads::hideBigBanner() { record("bigbanner hide"); }

void Ads::requestRewardedVideo() {
    record("rewarded request");
    // The request is recorded even when no video is available. Without a presenter nothing more
    // happens until raiseRewardShown is called from elsewhere.
    if (rewardedAvailable && rewardedVideoPresenter) rewardedVideoPresenter(*this);
}

void Ads::presentRewardedAsMovie() {
    rewardedVideoPresenter = [](Ads& a) {
        auto* p = a.world ? a.world->service<MoviePlayer>() : nullptr;
        // With no world, no player or a refused play, the reward is raised at once, so the request
        // is still answered. The callback keeps a reference to the Ads object, which must outlive
        // the movie.
        if (!p || !p->play(
                      "RewardedVideo.mp4", [&a] { a.raiseRewardShown(); }, false))
            a.raiseRewardShown();
    };
}

void Ads::openRatePage() {
    record("rate open");
    if (Device* d = world ? world->service<Device>() : nullptr) d->openURL(ratePageUrl);
}

void Ads::log(const std::string& text) { record("log " + text); }

int Ads::add(std::shared_ptr<Handler> h) {
    // Ids are not reused after removal, so an old id cannot remove a later subscription.
    const int id = nextId_++;
    handlers_.emplace(id, std::move(h));
    return id;
}

int Ads::subscribeRewardShown(std::function<void()> handler) {
    auto h = std::make_shared<Handler>();
    h->fn = std::move(handler);
    return add(std::move(h));
}

int Ads::subscribeRewardShown(Component& owner, std::function<void()> handler) {
    auto h = std::make_shared<Handler>();
    h->fn = std::move(handler);
    // The flag is needed beside the reference: a null owner alone could not tell a destroyed
    // component from a handler that had none.
    h->owned = true;
    h->owner = &owner;
    return add(std::move(h));
}

int Ads::subscribeRewardShown(Component& target, const std::string& method) {
    // A missing method is only logged; the subscription is still added, and an id returned.
    if (!hasMethod(target, method))
        logError("Ads: " + target.typeInfo().name + " on " + target.name() + " has no method " + method +
                 " to call when a rewarded video is shown");
    auto h = std::make_shared<Handler>();
    h->owned = true;
    h->owner = &target;
    h->method = method;
    return add(std::move(h));
}

void Ads::unsubscribeRewardShown(int id) { handlers_.erase(id); }

void Ads::unsubscribeRewardShown(const Component& target, const std::string& method) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
        const Handler& h = *it->second;
        if (h.owned && h.owner.get() == &target && h.method == method) {
            // erase needs a forward iterator, and a reverse iterator's base() lies one element
            // past it. With ids 1, 2, 3 and it at 3, it.base() is the end, while next(it).base()
            // is 3.
            handlers_.erase(std::next(it).base());
            return;
        }
    }
}

bool Ads::isSubscribedRewardShown(const Component& target, const std::string& method) const {
    for (const auto& [id, h] : handlers_)
        if (h->owned && h->owner.get() == &target && h->method == method) return true;
    return false;
}

void Ads::raiseRewardShown() {
    // Handlers may subscribe and unsubscribe (themselves or others) while they run: walk a copy
    // of the ids and look each one up again; hold the handler so it outlives its own removal.
    std::vector<int> ids;
    // With ids 1, 2, 3, if handler 1 removes 2 and adds 4, this raise runs 1 and 3: 2 is no longer
    // found and 4 is not in the copy.
    ids.reserve(handlers_.size());
    for (const auto& [id, h] : handlers_) ids.push_back(id);
    for (int id : ids) {
        auto it = handlers_.find(id);
        if (it == handlers_.end()) continue;
        std::shared_ptr<Handler> h = it->second;
        Component* owner = h->owner.get();
        if (h->owned && !owner) {
            handlers_.erase(it);  // its component is gone
            continue;
        }
        // An empty method name marks a plain function; its owner, if any, is known to exist by
        // now.
        if (h->method.empty()) {
            h->fn();
            continue;
        }
        Value result;
        std::string err;
        // A call that fails is logged and the loop goes on to the remaining handlers; the method's
        // return value is dropped.
        if (!callMethod(*owner, h->method, {}, result, err))
            logError("Ads: rewarded-video handler " + owner->typeInfo().name + "." + h->method + " not called: " +
                     err);
    }
}

RR_REGISTER_SERVICE(Ads, 800)

} // namespace engine
