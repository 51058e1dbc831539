// The rewarded-video-shown event: handlers, subscriptions by method name, the presenter.
#include "ServicesKit.h"

using namespace engine;
using namespace servicestest;

namespace {

// The first raise appends "aba" and the second, without b, appends "aa", giving "abaaa". Handlers
// are not merged when they do the same thing, and removing one by its id leaves the order of the
// others unchanged.
TEST_F(ServicesTest, RewardHandlersRunInOrderAndCanBeUnsubscribed) {
    std::string calls;
    ads.subscribeRewardShown([&] { calls += "a"; });
    const int b = ads.subscribeRewardShown([&] { calls += "b"; });
    ads.subscribeRewardShown([&] { calls += "a"; }); // twice subscribed, twice called
    ads.raiseRewardShown();
    ads.unsubscribeRewardShown(b);
    ads.unsubscribeRewardShown(b); // a second time: nothing
    ads.raiseRewardShown();
    EXPECT_EQ(calls, "abaaa");
}

TEST_F(ServicesTest, SubscriptionsChangedDuringARaiseAreSafe) {
    std::string calls;
    // Captured by reference because each id is known only after its subscribe call returns; both
    // are set before the first raise reads them.
    int self = 0, victim = 0;
    // Goes on using its captures after removing itself, so a raise must keep the running handler
    // alive until it returns.
    self = ads.subscribeRewardShown([&] {
        calls += "s";
        ads.unsubscribeRewardShown(self); // destroys this very handler's entry
        ads.unsubscribeRewardShown(victim);
        ads.subscribeRewardShown([&] { calls += "n"; });
    });
    victim = ads.subscribeRewardShown([&] { calls += "v"; });
    ads.subscribeRewardShown([&] { calls += "k"; });
    ads.raiseRewardShown();
    EXPECT_EQ(calls, "sk"); // the victim was removed before its turn; the newcomer waits
    ads.raiseRewardShown();
    EXPECT_EQ(calls, "skkn");
}

// The store subscribes twice and is rewarded twice per raise. Removing one subscription leaves the
// other, so the count goes 2, 3 and then stays at 3.
TEST_F(ServicesTest, ComponentSubscribersByMethodNameAndDestroyedOnesSkipped) {
    auto* store = w.createObject("Store")->addComponent<RewardTaker>();
    auto* gone = w.createObject("Gone")->addComponent<RewardTaker>();
    int lambdaCalls = 0;
    ads.subscribeRewardShown(*store, "videoAdShown");
    ads.subscribeRewardShown(*store, "videoAdShown");
    ads.subscribeRewardShown(*gone, "videoAdShown");
    ads.subscribeRewardShown(*gone, [&] { ++lambdaCalls; });
    // Destroyed at once rather than later, so the object is already gone when the event is raised.
    w.destroyImmediate(&gone->gameObject());
    ads.raiseRewardShown();
    EXPECT_EQ(store->rewards, 2);
    EXPECT_EQ(lambdaCalls, 0);
    EXPECT_EQ(ads.rewardShownSubscriberCount(), 2u); // the destroyed ones were dropped

    ads.unsubscribeRewardShown(*store, "videoAdShown"); // one of the two
    ads.raiseRewardShown();
    EXPECT_EQ(store->rewards, 3);
    ads.unsubscribeRewardShown(*store, "videoAdShown");
    EXPECT_FALSE(ads.isSubscribedRewardShown(*store, "videoAdShown"));

    // An unknown method name is logged when subscribing, and the later raise calls nothing for it.
    ads.subscribeRewardShown(*store, "noSuchMethod");
    EXPECT_TRUE(logged("has no method noSuchMethod"));
    ads.raiseRewardShown();
    EXPECT_EQ(store->rewards, 3);
}

// The presenter raises the event itself. The second request comes with no video available and must
// give no reward, so the count stays at 1.
TEST_F(ServicesTest, WindowPresenterShowsTheRewardedVideoAndRaisesTheEvent) {
    int rewards = 0;
    ads.subscribeRewardShown([&] { ++rewards; });
    ads.rewardedVideoPresenter = [](Ads& a) { a.raiseRewardShown(); };
    ads.requestRewardedVideo();
    ads.rewardedAvailable = false;
    ads.requestRewardedVideo();
    EXPECT_EQ(rewards, 1);
}

} // namespace
