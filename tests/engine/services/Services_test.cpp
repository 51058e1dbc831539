// The outside services, local and recorded: ads, analytics, device and its clock, the movie
// player and the data-folder files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/World.h"
#include "engine/services/Ads.h"
#include "engine/services/Analytics.h"
#include "engine/services/DataFiles.h"
#include "engine/services/DateTime.h"
#include "engine/services/Device.h"
#include "engine/services/MoviePlayer.h"
#include "engine/services/Screen.h"
#include "engine/ui/Input.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

/// A component that takes the reward by reflection, as the store panel does.
class RewardTaker : public Component {
    // The class body doesn't declare bind itself, so the definition below relies on this macro for
    // the declaration.
    RR_COMPONENT(RewardTaker, Component)
public:
    int rewards = 0;
    void videoAdShown() { ++rewards; }
};

// The quoted names are what a subscription by method name refers to, so they must match the
// strings the tests pass.
void RewardTaker::bind(Binder<RewardTaker>& b) {
    b.field("rewards", &RewardTaker::rewards).method("videoAdShown", &RewardTaker::videoAdShown);
}
RR_REGISTER(RewardTaker)

/// A scratch folder removed afterwards.
struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string templ = ::testing::TempDir() + "railrun-services-XXXXXX";
        // mkdtemp overwrites the six X's in place, so it needs the string's own buffer. If it
        // fails, path stays empty.
        if (mkdtemp(templ.data())) path = templ;
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

} // namespace

namespace engine {
// Readable failures for date-times.
void PrintTo(const LocalDateTime& t, std::ostream* os) { *os << formatDateTime(t, true); }
} // namespace engine

namespace {

// Reads the bytes unchanged; a file that can't be opened gives an empty string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// GoogleTest builds a new fixture for each test, so subscriptions, records and clock settings made
// through one World don't reach the next test.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        logbuf::setEcho(false);
        // Drops lines left by earlier tests or by building the World, which happens before SetUp,
        // so logged() can't match an old message.
        logbuf::drain();
    }
    // The echo setting outlives the fixture, so it is put back for whatever runs next.
    void TearDown() override { logbuf::setEcho(true); }
    // Matches a fragment anywhere in a line, so a test needn't spell out the full message.
    bool logged(const std::string& text) {
        for (const auto& l : logbuf::pending())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // Must stay above the two references: members are built in declaration order, and their
    // initializers call into it.
    World w;
    Ads& ads = *w.service<Ads>();
    Device& device = *w.service<Device>();
};

// ---------------------------------------------------------------- recording

TEST_F(ServicesTest, RequestsAreRecordedAsShortTextsUntilTaken) {
    // Each call leaves one text in its own service's list, with its argument where it has one, as
    // in "interstitial 2".
    ads.showInterstitial(2);
    ads.showBanner();
    ads.hideBanner();
    ads.showBigBannerRight();
    ads.hideBigBanner();
    ads.requestRewardedVideo();
    ads.log("User Rated from Main Menu Button");
    device.vibrate();
    ads.openRatePage();
    device.quit();
    // The comparison is ordered, and the device's vibrate and quit must not turn up in this list.
    EXPECT_EQ(ads.takeRecords(), (std::vector<std::string>{"interstitial 2", "banner show", "banner hide",
                                                           "bigbanner show right", "bigbanner hide",
                                                           "rewarded request", "log User Rated from Main Menu Button",
                                                           "rate open"}));
    // The rating page goes to the device's open-URL, which records it.
    EXPECT_EQ(device.takeRecords(), (std::vector<std::string>{"vibrate", "open " + ads.ratePageUrl, "quit"}));
    // Quitting is a flag to be read later; the call itself returns.
    EXPECT_TRUE(device.quitRequested());
    EXPECT_TRUE(ads.takeRecords().empty());
    EXPECT_TRUE(ads.isRewardedVideoAvailable());
}

TEST_F(ServicesTest, OpenUrlGoesToTheInstalledOpenerOnly) {
    std::vector<std::string> opened;
    device.urlOpener = [&](const std::string& u) { opened.push_back(u); };
    device.openURL("https://example.org/a b");
    // The space arrives unescaped: the address is handed on as given.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/a b"});
}

TEST_F(ServicesTest, DesignEventsAreRecordedAndAppendedToTheAnalyticsLog) {
    TempFolder dir;
    // The analytics log goes to the world's data folder, so this must be set before the first
    // event.
    w.dataFolder = dir.path;
    // No frame runs between the events, so the virtual clock stands still and both stamps are
    // equal.
    device.setNow({2025, 3, 4, 5, 6, 7, 60});
    auto& analytics = *w.service<Analytics>();
    analytics.designEvent("Play_Button_Clicked");
    analytics.designEvent("User_TrainMod_LevelStarted_3");
    analytics.designEvent("");  // refused with a log line
    EXPECT_EQ(analytics.takeRecords(),
              (std::vector<std::string>{"Play_Button_Clicked", "User_TrainMod_LevelStarted_3"}));
    // The refused empty event leaves no line here, just as it left no record above.
    EXPECT_EQ(slurp(dir.path / "analytics.log"), "2025-03-04T05:06:07+01:00\tPlay_Button_Clicked\n"
                                                 "2025-03-04T05:06:07+01:00\tUser_TrainMod_LevelStarted_3\n");
    EXPECT_TRUE(logged("[error] Analytics"));
}

// ---------------------------------------------------------------- the rewarded-video-shown event

TEST_F(ServicesTest, RewardHandlersRunInOrderAndCanBeUnsubscribed) {
    // Collects one letter for each call, so the string shows both order and count.
    std::string calls;
    ads.subscribeRewardShown([&] { calls += "a"; });
    // The returned id is kept because it is the handle for removing this one handler.
    const int b = ads.subscribeRewardShown([&] { calls += "b"; });
    ads.subscribeRewardShown([&] { calls += "a"; });  // twice subscribed, twice called
    ads.raiseRewardShown();
    ads.unsubscribeRewardShown(b);
    ads.unsubscribeRewardShown(b);  // a second time: nothing
    ads.raiseRewardShown();
    // The first raise adds "aba", the second "aa"; the repeated unsubscribe must not take away
    // another handler.
    EXPECT_EQ(calls, "abaaa");
}

TEST_F(ServicesTest, SubscriptionsChangedDuringARaiseAreSafe) {
    std::string calls;
    // The ids are known only after each subscribe call returns, so the handler captures these by
    // reference and reads them during the raise.
    int self = 0, victim = 0;
    self = ads.subscribeRewardShown([&] {
        calls += "s";
        // The lines after this one still use the captures, so the running closure has to stay
        // alive until it returns, even with its entry gone.
        ads.unsubscribeRewardShown(self);  // destroys this very handler's entry
        ads.unsubscribeRewardShown(victim);
        ads.subscribeRewardShown([&] { calls += "n"; });
    });
    victim = ads.subscribeRewardShown([&] { calls += "v"; });
    ads.subscribeRewardShown([&] { calls += "k"; });
    // Handlers take their turns in order of subscription: s runs, v is already removed, k runs.
    ads.raiseRewardShown();
    EXPECT_EQ(calls, "sk");  // the victim was removed before its turn; the newcomer waits
    ads.raiseRewardShown();
    // The second raise adds "kn": s has removed itself, and n was added behind k.
    EXPECT_EQ(calls, "skkn");
}

TEST_F(ServicesTest, ComponentSubscribersByMethodNameAndDestroyedOnesSkipped) {
    auto* store = w.createObject("Store")->addComponent<RewardTaker>();
    auto* gone = w.createObject("Gone")->addComponent<RewardTaker>();
    int lambdaCalls = 0;
    ads.subscribeRewardShown(*store, "videoAdShown");
    ads.subscribeRewardShown(*store, "videoAdShown");
    ads.subscribeRewardShown(*gone, "videoAdShown");
    // Passing a component along with the lambda ties the subscription to that component's life.
    ads.subscribeRewardShown(*gone, [&] { ++lambdaCalls; });
    // No frame runs before the raise, so the raise already has to cope with destroyed subscribers.
    w.destroyImmediate(&gone->gameObject());
    ads.raiseRewardShown();
    // Two entries for the same method mean two calls from one raise.
    EXPECT_EQ(store->rewards, 2);
    EXPECT_EQ(lambdaCalls, 0);
    // Four were subscribed; the two that belonged to gone no longer count.
    EXPECT_EQ(ads.rewardShownSubscriberCount(), 2u);  // the destroyed ones were dropped

    ads.unsubscribeRewardShown(*store, "videoAdShown");  // one of the two
    // One entry is left, so rewards goes from 2 to 3.
    ads.raiseRewardShown();
    EXPECT_EQ(store->rewards, 3);
    ads.unsubscribeRewardShown(*store, "videoAdShown");
    EXPECT_FALSE(ads.isSubscribedRewardShown(*store, "videoAdShown"));

    // An unknown name is reported in the log on subscribing, and the raise that follows leaves
    // rewards unchanged.
    ads.subscribeRewardShown(*store, "noSuchMethod");
    EXPECT_TRUE(logged("has no method noSuchMethod"));
    ads.raiseRewardShown();
    EXPECT_EQ(store->rewards, 3);
}

TEST_F(ServicesTest, WindowPresenterShowsTheRewardedVideoAndRaisesTheEvent) {
    int rewards = 0;
    ads.subscribeRewardShown([&] { ++rewards; });
    // The presenter decides when the reward is due by raising the event itself; here it does so at
    // once.
    ads.rewardedVideoPresenter = [](Ads& a) { a.raiseRewardShown(); };
    ads.requestRewardedVideo();
    // With no video available, the second request must not lead to a reward, so the count stays at
    // 1.
    ads.rewardedAvailable = false;
    ads.requestRewardedVideo();
    EXPECT_EQ(rewards, 1);
}

// ---------------------------------------------------------------- date-times

TEST(DateTime, AddingHoursCrossesMonthAndYearEnds) {
    // Initializers run year, month, day, hour, minute, second, then minutes ahead of UTC.
    struct Case {
        LocalDateTime from;
        double hours;
        LocalDateTime to;
    };
    // The rows step over month and year ends in both directions. The last one crosses 365 days to
    // 1 March 2024, then one more to 29 February.
    const Case cases[] = {
        {{2025, 1, 31, 23, 0, 0, 0}, 2, {2025, 2, 1, 1, 0, 0, 0}},
        {{2024, 2, 28, 12, 0, 0, 0}, 24, {2024, 2, 29, 12, 0, 0, 0}},  // leap year
        {{2023, 2, 28, 12, 0, 0, 0}, 24, {2023, 3, 1, 12, 0, 0, 0}},
        {{1900, 2, 28, 0, 0, 0, 0}, 24, {1900, 3, 1, 0, 0, 0, 0}},      // not a leap year
        {{2000, 2, 28, 0, 0, 0, 0}, 24, {2000, 2, 29, 0, 0, 0, 0}},     // a leap year
        {{2024, 12, 31, 23, 30, 0, 120}, 1, {2025, 1, 1, 0, 30, 0, 120}},
        {{2025, 1, 1, 0, 30, 0, -300}, -1, {2024, 12, 31, 23, 30, 0, -300}},
        {{2025, 3, 1, 0, 0, 0, 0}, 0.5, {2025, 3, 1, 0, 30, 0, 0}},
        {{2025, 3, 1, 0, 0, 0, 0}, -24 * 366, {2024, 2, 29, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(addHours(c.from, c.hours), c.to) << formatDateTime(c.from, true) << " + " << c.hours << " h";
        // llround turns the product into an integer for an exact comparison: 0.5 h becomes 1800 s.
        EXPECT_EQ(secondsBetween(c.from, c.to), std::llround(c.hours * 3600));
    }
}

TEST(DateTime, DaysBetweenCountWholePeriodsOrCalendarDates) {
    // Late on the last evening of a year, so a few hours change day, month and year together.
    const LocalDateTime claim{2024, 12, 31, 22, 0, 0, 0};
    EXPECT_EQ(wholeDaysBetween(claim, addHours(claim, 12)), 0);
    // A whole day is a full 24 hours: 30 h hold one, 50 h hold two.
    EXPECT_EQ(wholeDaysBetween(claim, addHours(claim, 30)), 1);
    EXPECT_EQ(wholeDaysBetween(claim, addHours(claim, 50)), 2);
    // -30 h is -1.25 days; rounding down would have given -2.
    EXPECT_EQ(wholeDaysBetween(claim, addHours(claim, -30)), -1);  // truncated toward zero
    EXPECT_EQ(calendarDaysBetween(claim, addHours(claim, 3)), 1);  // a new year's date
    // Fields left out are zero, so both are midnights at offset 0; the leap day in 2024 makes it
    // 366.
    EXPECT_EQ(calendarDaysBetween({2024, 1, 1}, {2025, 1, 1}), 366);
    // The same instant seen in two zones: no time between, yet different local dates.
    const LocalDateTime tokyo = withOffset(claim, 540);
    // 22:00 plus 540 minutes passes midnight and ends at 07:00.
    EXPECT_EQ(formatDateTime(tokyo, true), "2025-01-01T07:00:00+09:00");
    EXPECT_EQ(secondsBetween(claim, tokyo), 0);
    // The dates are compared as each value shows them, without bringing both to one zone.
    EXPECT_EQ(calendarDaysBetween(claim, tokyo), 1);
    EXPECT_EQ(dayOfWeek({2025, 1, 1}), 3);  // a Wednesday
}

TEST(DateTime, ParsingAndFormatting) {
    LocalDateTime t;
    std::string err;
    // With no zone in the text, the second argument supplies the offset.
    ASSERT_TRUE(parseDateTime("2024-02-29T23:59:59", -330, t, err)) << err;
    EXPECT_EQ(t, (LocalDateTime{2024, 2, 29, 23, 59, 59, -330}));
    EXPECT_EQ(formatDateTime(t, true), "2024-02-29T23:59:59-05:30");
    // At 5:30 behind UTC, the last second of 29 February is already 05:29:59 on 1 March in UTC.
    EXPECT_EQ(toUnixSeconds(t), toUnixSeconds({2024, 3, 1, 5, 29, 59, 0}));
    ASSERT_TRUE(parseDateTime("2024-06-01T10:00:00+02:00", 0, t, err));
    // The +02:00 in the text overrides the 0 passed in.
    EXPECT_EQ(t.offsetMinutes, 120);
    // Refused in turn: 29 February outside a leap year, month 13, 31 April, hour 24, a date
    // without a time, trailing text and a plain word.
    for (const char* bad : {"2023-02-29T00:00:00", "2024-13-01T00:00:00", "2024-04-31T00:00:00",
                            "2024-01-01T24:00:00", "2024-01-01", "2024-01-01T00:00:00junk", "tomorrow"}) {
        EXPECT_FALSE(parseDateTime(bad, 0, t, err)) << bad;
        EXPECT_FALSE(err.empty());
    }
}

TEST(DateTime, TicksAndThePackedLocalForm) {
    // A tick is 100 nanoseconds, counted from the start of year 1; the 946684800 s from 1970 to
    // 2000 make up the difference between this value and the next.
    EXPECT_EQ(toTicks({1970, 1, 1}), 621355968000000000LL);
    EXPECT_EQ(toTicks({2000, 1, 1}), 630822816000000000LL);
    EXPECT_EQ(toTicks({1, 1, 1}), 0);
    const LocalDateTime local{2025, 6, 15, 9, 30, 0, 120};
    const int64_t packed = packLocalBinary(local);
    EXPECT_LT(packed, 0);  // the local flag is the sign bit
    // What remains under the mask is the tick count of 07:30 UTC, not of the local 09:30.
    EXPECT_EQ(int64_t(uint64_t(packed) & 0x3FFFFFFFFFFFFFFFull), toTicks(local));  // UTC ticks
    // The offset has to be given again when unpacking: the same packed value reads as 09:30 with
    // 120 and as 07:30 with 0.
    EXPECT_EQ(unpackLocalBinary(packed, 120), local);
    EXPECT_EQ(unpackLocalBinary(packed, 0), (LocalDateTime{2025, 6, 15, 7, 30, 0, 0}));
    EXPECT_EQ(std::to_string(packLocalBinary({1970, 1, 1})), std::to_string(int64_t(621355968000000000ULL | (1ULL << 63))));
}

TEST_F(ServicesTest, VirtualClockIsSettableAndMovesWithUnscaledFrameTime) {
    // The clock starts at a fixed moment rather than at the machine's time, which keeps the tests
    // repeatable.
    EXPECT_EQ(formatDateTime(device.now(), true), "2025-01-01T12:00:00+00:00");
    device.setNow({2025, 1, 31, 23, 59, 30, 120});
    w.setTimeScale(0.5);
    // 2700 frames at 60 a second; 23:59:30 plus 45 s is 00:00:15 on 1 February.
    w.runFrames(60 * 45);  // 45 s of frames, whatever the time scale
    EXPECT_EQ(device.now(), (LocalDateTime{2025, 2, 1, 0, 0, 15, 120}));
    // Taking off the two-hour offset puts the date back to 31 January.
    EXPECT_EQ(device.utcNow(), (LocalDateTime{2025, 1, 31, 22, 0, 15, 0}));
    device.advance(30 * 3600);
    EXPECT_EQ(device.now(), (LocalDateTime{2025, 2, 2, 6, 0, 15, 120}));

    // A clock source (the window's real clock) is read instead, and `advance` shifts it.
    device.useClockSource([] { return ClockReading{1000.0, 60}; });
    EXPECT_FALSE(device.clockIsVirtual());
    device.advance(3600);
    // 1000 + 3600 = 4600 s after 1970 is 01:16:40 UTC, and the 60-minute offset makes it 02:16:40.
    // The earlier 30-hour advance isn't carried over to the source.
    EXPECT_EQ(device.now(), (LocalDateTime{1970, 1, 1, 2, 16, 40, 60}));
    device.setNow({2030, 5, 5, 5, 5, 5, 0});  // back to the virtual clock
    EXPECT_TRUE(device.clockIsVirtual());
    EXPECT_EQ(device.now(), (LocalDateTime{2030, 5, 5, 5, 5, 5, 0}));
}

// ---------------------------------------------------------------- data-folder files

TEST(DataFiles, NamesThatCouldLeaveTheFolderAreRefused) {
    TempFolder dir;
    // One level below dir, so a name that climbed out would land in dir, where the test can look
    // for it.
    const fs::path folder = dir.path / "data";
    std::string err;
    // Both kinds of slash are refused, whatever the platform's own separator is.
    for (const char* bad : {"../escape.txt", "..", ".", "", "sub/file", "a\\b", "/etc/passwd", "x..y"}) {
        EXPECT_FALSE(datafiles::checkName(bad, err)) << bad;
        EXPECT_FALSE(datafiles::write(folder, bad, "x", err)) << bad;
        EXPECT_FALSE(err.empty());
    }
    EXPECT_FALSE(fs::exists(dir.path / "escape.txt"));
    // A leading dot, spaces and parentheses are allowed.
    for (const char* good : {"notes.txt", ".hidden", "RailAndRoad_My Track", "thumb(3).png"})
        EXPECT_TRUE(datafiles::checkName(good, err)) << good << ": " << err;
}

TEST(DataFiles, WriteReadListDelete) {
    TempFolder dir;
    std::string err;
    // The count of 10 includes the NUL, where a plain literal would be cut off.
    const std::string binary("\x89PNG\r\n\x1a\n\0\xff", 10);
    ASSERT_TRUE(datafiles::write(dir.path, "b.png", binary, err)) << err;
    ASSERT_TRUE(datafiles::write(dir.path, "a.txt", "first", err)) << err;
    ASSERT_TRUE(datafiles::write(dir.path, "a.txt", "second", err)) << err;  // replaced whole
    // A folder among the files, which list must skip and remove must refuse.
    fs::create_directory(dir.path / "folder");
    EXPECT_EQ(datafiles::list(dir.path), (std::vector<std::string>{"a.txt", "b.png"}));
    EXPECT_EQ(datafiles::read(dir.path, "a.txt", err), "second");
    EXPECT_EQ(datafiles::read(dir.path, "b.png", err), binary);
    EXPECT_EQ(datafiles::read(dir.path, "missing", err), std::nullopt);
    // Asking for a missing file is not an error: nullopt comes back and err stays empty.
    EXPECT_TRUE(err.empty());
    bool existed = false;
    EXPECT_TRUE(datafiles::remove(dir.path, "a.txt", existed, err));
    EXPECT_TRUE(existed);
    // Success alone doesn't say whether a file was there; existed does.
    EXPECT_TRUE(datafiles::remove(dir.path, "a.txt", existed, err));
    EXPECT_FALSE(existed);
    EXPECT_FALSE(datafiles::remove(dir.path, "folder", existed, err));  // not a file
}

TEST(DataFiles, Base64RoundTripsAndRejectsForeignText) {
    // One byte encodes to two characters and ==, two to three and =, three to four. The last value
    // starts with a NUL, so it needs its explicit length.
    for (std::string bytes : {std::string(), std::string("f"), std::string("fo"), std::string("foo"),
                              std::string("\0\xff\x10\x80", 4)}) {
        std::string back;
        ASSERT_TRUE(datafiles::decodeBase64(datafiles::encodeBase64(bytes), back));
        EXPECT_EQ(back, bytes);
    }
    EXPECT_EQ(datafiles::encodeBase64("hello"), "aGVsbG8=");
    std::string out;
    // Without the break there are seven characters: four give "hel", three give "lo".
    EXPECT_TRUE(datafiles::decodeBase64("aGVs\nbG8", out));  // padding optional, line breaks ignored
    EXPECT_EQ(out, "hello");
    EXPECT_FALSE(datafiles::decodeBase64("aGVs*G8=", out));
    EXPECT_FALSE(datafiles::decodeBase64("aGVsbG8=aA", out));  // data after padding
    // A single character holds only six bits of a byte.
    EXPECT_FALSE(datafiles::decodeBase64("a", out));
}

// ---------------------------------------------------------------- movie player

/// A minimal MP4: an ftyp box and a moov box holding a movie header of the given version.
std::string mp4With(int version, uint32_t timescale, uint64_t length) {
    // Appends the low n bytes of v from the highest down, as MP4 numbers are big-endian: be(16, 4)
    // is 00 00 00 10.
    auto be = [](uint64_t v, int n) {
        std::string s;
        for (int i = n - 1; i >= 0; --i) s += char((v >> (8 * i)) & 0xFF);
        return s;
    };
    // The shift by 24 puts the version in the first byte, ahead of three zero flag bytes.
    std::string mvhd = be(uint64_t(version) << 24, 4);
    // Two timestamps, timescale, length. With eight-byte timestamps the timescale starts at byte
    // 20 of this text instead of byte 12.
    if (version == 1) mvhd += be(0, 8) + be(0, 8) + be(timescale, 4) + be(length, 8);
    else mvhd += be(0, 4) + be(0, 4) + be(timescale, 4) + be(length, 4);
    mvhd += std::string(80, '\0');
    // Sizes include the eight bytes of size and type, and moov's size must in turn cover this
    // whole box.
    const std::string mvhdBox = be(8 + mvhd.size(), 4) + "mvhd" + mvhd;
    return be(16, 4) + "ftypisom" + be(0, 4) + be(8 + mvhdBox.size(), 4) + "moov" + mvhdBox;
}

TEST_F(ServicesTest, MovieLengthComesFromTheSidecarOrTheHeader) {
    TempFolder dir;
    double s = 0;
    // Seconds are length over timescale, so this file lasts 1500 / 600 = 2.5 s.
    std::ofstream(dir.path / "v0.mp4", std::ios::binary) << mp4With(0, 600, 1500);
    std::ofstream(dir.path / "v1.mp4", std::ios::binary) << mp4With(1, 1000, 4250);
    std::ofstream(dir.path / "junk.mp4", std::ios::binary) << "not a movie at all";
    std::ofstream(dir.path / "side.mp4", std::ios::binary) << mp4With(0, 600, 1500);
    // Holds a different length than the movie's own header, so the result shows which source is
    // preferred.
    std::ofstream(dir.path / "side.mp4.json") << R"({"duration": 0.75})";
    ASSERT_TRUE(readMovieDuration(dir.path / "v0.mp4", s));
    EXPECT_DOUBLE_EQ(s, 2.5);
    ASSERT_TRUE(readMovieDuration(dir.path / "v1.mp4", s));
    EXPECT_DOUBLE_EQ(s, 4.25);
    ASSERT_TRUE(readMovieDuration(dir.path / "side.mp4", s));
    EXPECT_DOUBLE_EQ(s, 0.75);
    EXPECT_FALSE(readMovieDuration(dir.path / "junk.mp4", s));
}

TEST_F(ServicesTest, MoviePlaysForItsDurationOrUntilCancelled) {
    TempFolder dir;
    // 500 / 1000 = 0.5 s, which is 30 frames at 60 a second.
    std::ofstream(dir.path / "Corvane.mp4", std::ios::binary) << mp4With(0, 1000, 500);
    std::ofstream(dir.path / "Junk.mp4", std::ios::binary) << "?";
    auto& movies = *w.service<MoviePlayer>();
    movies.folders = {dir.path};
    int finished = 0;

    ASSERT_TRUE(movies.play("Corvane.mp4", [&] { ++finished; }));
    w.setTimeScale(0.000001);  // real time: a near-frozen game does not hold the movie
    // One frame short of the end, so the movie is still on and its callback hasn't run.
    w.runFrames(29);
    EXPECT_TRUE(movies.playing());
    EXPECT_EQ(finished, 0);
    w.runFrames(1);
    EXPECT_FALSE(movies.playing());
    EXPECT_EQ(finished, 1);

    // A file with no readable length plays for the default.
    ASSERT_TRUE(movies.play("Junk.mp4", [&] { ++finished; }));
    // Junk.mp4 exists, so play accepts it even though its length can't be read.
    EXPECT_DOUBLE_EQ(movies.duration(), MoviePlayer::kDefaultDuration);
    movies.touch();  // cancellable
    EXPECT_EQ(finished, 2);

    ASSERT_TRUE(movies.play("Corvane.mp4", [&] { ++finished; }, /*cancelOnTouch=*/false));
    movies.touch();
    EXPECT_TRUE(movies.playing());
    // The callback of the movie being replaced adds 1 to the 2 so far; the new one's 10 shows up
    // only when it is cancelled.
    ASSERT_TRUE(movies.play("Corvane.mp4", [&] { finished += 10; }));  // ends the one playing
    EXPECT_EQ(finished, 3);
    movies.cancel();
    EXPECT_EQ(finished, 13);
    movies.cancel();  // none playing: nothing
    EXPECT_EQ(finished, 13);
}

TEST_F(ServicesTest, APointerDownCancelsACancellableMovie) {
    TempFolder dir;
    // 60 units at one a second last a minute, so the handful of frames here can't finish the
    // movie.
    std::ofstream(dir.path / "Hulst.mp4", std::ios::binary) << mp4With(0, 1, 60);
    auto& movies = *w.service<MoviePlayer>();
    auto& input = *w.service<Input>();
    movies.folders = {dir.path};
    int finished = 0;
    ASSERT_TRUE(movies.play("Hulst.mp4", [&] { ++finished; }, /*cancelOnTouch=*/false));
    input.pushPointerDown({10, 10});
    w.runFrames(1);
    // The release matters for the second movie: it starts with the pointer up, so the next press
    // counts as new.
    input.pushPointerUp({10, 10});
    w.runFrames(1);
    EXPECT_TRUE(movies.playing());
    // Ends a movie that ignores presses, and runs its callback: the first of the two counted
    // below.
    movies.cancel();
    ASSERT_TRUE(movies.play("Hulst.mp4", [&] { ++finished; }));
    w.runFrames(3);
    EXPECT_TRUE(movies.playing());  // no new press, no cancel
    input.pushPointerDown({10, 10});
    w.runFrames(1);
    EXPECT_FALSE(movies.playing());
    EXPECT_EQ(finished, 2);
}

TEST_F(ServicesTest, MissingMovieEndsAtOnceNamingTheFile) {
    auto& movies = *w.service<MoviePlayer>();
    movies.folders = {fs::path(::testing::TempDir()) / "no-such-folder"};
    int finished = 0;
    EXPECT_FALSE(movies.play("Tolpe.mp4", [&] { ++finished; }));
    // A failed play still runs the callback, once, so code that continues from it isn't left
    // waiting.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(movies.playing());
    EXPECT_TRUE(logged("[error] MoviePlayer: no movie file \"Tolpe.mp4\""));
}

// ---------------------------------------------------------------- screen

TEST_F(ServicesTest, ScreenSizeAndHeadlessCapture) {
    auto& screen = *w.service<Screen>();
    EXPECT_EQ(screen.width(), 1280);
    EXPECT_TRUE(screen.setSize(800, 600));
    // Both sides have to be positive numbers; zero is turned down.
    EXPECT_FALSE(screen.setSize(0, 600));
    EXPECT_EQ(screen.height(), 600);
    Texture frame;
    std::string err;
    // With no window there is no picture to take, so the call fails and explains itself in err.
    EXPECT_FALSE(screen.capture(frame, err));
    EXPECT_EQ(err, "screen capture is not available in headless mode");
}

// ---------------------------------------------------------------- script commands

/// Runs a one-line script through the real executable; returns its exit code and error stream.
int runScriptLine(const TempFolder& dir, const std::string& line, std::string& errText) {
    // The unnamed stream is closed when the statement ends, so the program finds the script
    // complete.
    std::ofstream(dir.path / "s.rrs") << line << "\n";
    const fs::path errFile = dir.path / "err.txt";
    // The single quotes hold paths with spaces together in the shell, and only the error stream is
    // kept.
    const std::string cmd = std::string("'") + RAILRUN_BINARY + "' --headless --script '" + (dir.path / "s.rrs").string() +
                            "' --data-dir '" + (dir.path / "data").string() + "' >/dev/null 2>'" + errFile.string() + "'";
    const int status = std::system(cmd.c_str());
    errText = slurp(errFile);
    // The wait status must be unpacked first; a run ended by a signal gives -1, which never equals
    // the expected 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ServiceCommands, BadArgumentsFailWithExitTwoAndAReason) {
    TempFolder dir;
    struct Case {
        const char* line;
        const char* reason;
    };
    // Each command is paired with a fragment of its error text, so the rest of the message may
    // change freely.
    const Case cases[] = {
        {"file write ../escape.txt hi", "path separator"},
        {"file write-base64 .. aGk=", "\"..\""},
        {"file read sub/x", "path separator"},
        {"file delete \"a\\\\b\"", "path separator"},
        {"file write-base64 ok.bin not*base64", "not valid base64"},
        {"clock set 2023-02-29T10:00:00", "no such date-time"},
        {"clock set 2024-01-01T10:00:00 90.5", "whole minutes"},
        {"clock advance soon", "HOURS must be a number"},
        {"screen 0 720", "out of range"},
        {"ads show", "usage: ads reward"},
    };
    // Each line starts the program anew, so one failure can't affect the next case.
    for (const auto& c : cases) {
        std::string err;
        EXPECT_EQ(runScriptLine(dir, c.line, err), 2) << c.line;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.line << " gave: " << err;
    }
    EXPECT_FALSE(fs::exists(dir.path / "escape.txt"));
    // The refused base64 text must not leave even an empty file.
    EXPECT_FALSE(fs::exists(dir.path / "data" / "ok.bin"));
}

} // namespace
