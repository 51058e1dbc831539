// Outside requests recorded as short texts, and design events in the analytics log.
#include "ServicesKit.h"

using namespace engine;
using namespace servicestest;

namespace {

TEST_F(ServicesTest, RequestsAreRecordedAsShortTextsUntilTaken) {
    // Each service keeps its own list of texts, in call order.
    ads.showInterstitial(2);
    ads.showBanner();
    ads.hideBanner();
    ads.showBigBannerRight();
    ads.hideBigBanner();
    ads.requestRewardedVideo();
    ads.log("User Rated from Main Menu Button");
    device.vibrate();
    // Leaves two records, one here and one at the device.
    ads.openRatePage();
    device.quit();
    EXPECT_EQ(ads.takeRecords(), (std::vector<std::string>{"interstitial 2", "banner show", "banner hide",
                                                           "bigbanner show right", "bigbanner hide", "rewarded request",
                                                           "log User Rated from Main Menu Button", "rate open"}));
    // The rating page goes to the device's open-URL, which records it.
    EXPECT_EQ(device.takeRecords(), (std::vector<std::string>{"vibrate", "open " + ads.ratePageUrl, "quit"}));
    // quit() sets a request and returns; the test goes on running.
    EXPECT_TRUE(device.quitRequested());
    // The take above emptied the list.
    EXPECT_TRUE(ads.takeRecords().empty());
    EXPECT_TRUE(ads.isRewardedVideoAvailable());
}

TEST_F(ServicesTest, DesignEventsAreRecordedAndAppendedToTheAnalyticsLog) {
    TempFolder dir;
    // Has to come before the events, since the log is written in this folder.
    w.dataFolder = dir.path;
    // A set virtual clock makes the stamps predictable; offset 60 prints as +01:00.
    device.setNow({2025, 3, 4, 5, 6, 7, 60});
    auto& analytics = *w.service<Analytics>();
    analytics.designEvent("Play_Button_Clicked");
    analytics.designEvent("User_TrainMod_LevelStarted_3");
    analytics.designEvent(""); // refused with a log line
    EXPECT_EQ(analytics.takeRecords(),
              (std::vector<std::string>{"Play_Button_Clicked", "User_TrainMod_LevelStarted_3"}));
    // One line for each accepted event: stamp, tab, name, newline. The empty one adds neither a
    // line nor a record.
    EXPECT_EQ(slurp(dir.path / "analytics.log"), "2025-03-04T05:06:07+01:00\tPlay_Button_Clicked\n"
                                                 "2025-03-04T05:06:07+01:00\tUser_TrainMod_LevelStarted_3\n");
    EXPECT_TRUE(logged("[error] Analytics"));
}

} // namespace
