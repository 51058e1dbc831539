#pragma once
// The advertising layer, local: every request is recorded ("interstitial 2", "banner show", ...)
// and nothing is fetched. A rewarded video's "shown" event is raised by raiseRewardShown(): the
// `ads reward` script command headless, the placeholder video's end in the window.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "engine/services/Recording.h"

namespace engine {

class Component;

class Ads : public RecordingService {
public:
    /// The app-store rating page (opened by openRatePage) and the maker's page in the store.
    std::string ratePageUrl = "https://railrun.example/store/rate";
    std::string developerPageUrl = "https://railrun.example/store/developer";
    /// Whether a rewarded video can be shown (true unless a test or the backend says otherwise).
    bool rewardedAvailable = true;
    /// Window: shows a short placeholder video for a requested rewarded video and calls
    /// raiseRewardShown() when it has played. Empty headless: the reward waits for `ads reward`.
    std::function<void(Ads&)> rewardedVideoPresenter;
    /// The window's presenter: a short placeholder movie ("RewardedVideo.mp4") on the movie
    /// player, then the reward. A replay of a recorded session installs the same one.
    void presentRewardedAsMovie();

    void showInterstitial(int placement);
    void showBanner();
    void hideBanner();
    void showBigBannerRight();
    void hideBigBanner();
    void requestRewardedVideo();
    /// Records "rate open" and hands ratePageUrl to the device's open-URL.
    void openRatePage();
    /// The layer's own log line (recorded as "log TEXT").
    void log(const std::string& text);
    bool isRewardedVideoAvailable() const { return rewardedAvailable; }

    // ---- the rewarded-video-shown event
    /// Handlers run in subscription order. A handler unsubscribed while the event is being raised
    /// (by itself or by an earlier handler) is not called; one subscribed meanwhile waits for the
    /// next raise. The same handler may be subscribed twice and then runs twice.
    int subscribeRewardShown(std::function<void()> handler);
    /// A handler owned by a component: skipped (and dropped) once that component is destroyed.
    int subscribeRewardShown(Component& owner, std::function<void()> handler);
    /// A component's reflected method, called by name.
    int subscribeRewardShown(Component& target, const std::string& method);
    void unsubscribeRewardShown(int id);
    /// Removes the latest subscription of that component's method; nothing when there is none.
    void unsubscribeRewardShown(const Component& target, const std::string& method);
    /// Runs every handler subscribed now.
    void raiseRewardShown();
    std::size_t rewardShownSubscriberCount() const { return handlers_.size(); }
    bool isSubscribedRewardShown(const Component& target, const std::string& method) const;

private:
    struct Handler {
        std::function<void()> fn;
        bool owned = false;      ///< `owner` must still exist
        Ref<Component> owner;
        std::string method;      ///< non-empty: call owner's method by name
    };
    int add(std::shared_ptr<Handler> h);
    std::map<int, std::shared_ptr<Handler>> handlers_;  // ids grow, so map order is subscription order
    int nextId_ = 1;
};

} // namespace engine
