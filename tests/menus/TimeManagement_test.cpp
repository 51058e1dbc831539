// The daily bonus's time keeping: whole 24-hour periods (not calendar dates) since the stored
// claim, the stored claim's layout, and the kept instance.
#include "menus/TimeManagement.h"

#include <gtest/gtest.h>

#include "core/PrefKeys.h"
#include "engine/Log.h"
#include "engine/services/Device.h"
#include "support/TestWorld.h"

namespace {

constexpr const char* kKeeper = R"({"scene": "Keeper", "objects": [{"name": "TimeKeeper",
    "components": [{"type": "TimeManagement"}]}]})";

// The offset is in minutes east of UTC. A bad text is reported with EXPECT because a gtest ASSERT
// cannot be used in a function that returns a value.
engine::LocalDateTime at(const char* text, int offset) {
    engine::LocalDateTime t;
    std::string err;
    EXPECT_TRUE(engine::parseDateTime(text, offset, t, err)) << err;
    return t;
}

} // namespace

TEST(TimeManagement, CountsWholeDaysSinceTheStoredClaim) {
    struct Case {
        const char* claim;
        int claimOffset;
        const char* now;
        int nowOffset;
        int64_t days;
        int flag; ///< "DAILY_BONUS_DONT_SHOW_AGAIN" after the measurement (stored 0 before)
    };
    // In the zone case, 10:00 at +120 is 08:00 UTC and 09:00 at +60 is 08:00 UTC a day later, so
    // exactly 24 h passed although the local clocks differ by 23 h. Division truncates toward
    // zero: -49 h gives -2 and -23 h gives 0. The flag becomes 1 from one whole day on, and
    // negative counts leave it at 0.
    const Case cases[] = {
        {"2026-06-01T23:00:00", 0, "2026-06-02T10:00:00", 0, 0, 0},    // next calendar day, 11 h
        {"2026-06-01T10:00:00", 0, "2026-06-02T09:59:59", 0, 0, 0},    // a second short of a day
        {"2026-06-01T10:00:00", 0, "2026-06-02T10:00:00", 0, 1, 1},    // exactly 24 h
        {"2026-06-01T10:00:00", 0, "2026-06-03T09:00:00", 0, 1, 1},    // 47 h
        {"2026-06-01T10:00:00", 0, "2026-06-03T12:00:00", 0, 2, 1},    // 50 h
        {"2026-06-01T10:00:00", 120, "2026-06-02T09:00:00", 60, 1, 1}, // 24 h across a zone change
        {"2026-06-03T10:00:00", 0, "2026-06-01T09:00:00", 0, -2, 0},   // clock set back 49 h
        {"2026-06-03T10:00:00", 0, "2026-06-02T11:00:00", 0, 0, 0},    // set back 23 h: truncated to 0
    };
    for (const Case& c : cases) {
        TestWorld w;
        engine::Store& st = w.world().store();
        // Claim, flag and clock are all set before the load, since the component measures while it
        // is being loaded and no frame follows.
        prefs::DAILY_BONUS_LAST_TIME_.set(st, std::to_string(engine::packLocalBinary(at(c.claim, c.claimOffset))));
        prefs::DAILY_BONUS_DONT_SHOW_AGAIN.set(st, 0);
        w.world().service<engine::Device>()->setNow(at(c.now, c.nowOffset));
        ASSERT_TRUE(w.loadJson(kKeeper));
        auto* tm = w.component<Pellock::TimeManagement>("/TimeKeeper");
        ASSERT_NE(tm, nullptr);
        EXPECT_EQ(tm->wholeDays(), c.days) << c.claim << " -> " << c.now;
        EXPECT_EQ(prefs::DAILY_BONUS_DONT_SHOW_AGAIN.get(st), c.flag) << c.claim << " -> " << c.now;
    }
}

TEST(TimeManagement, TheStoredClaimIsTicksMinusTwoToTheSixtyThird) {
    // Adding 2^63 back gives 639159012000000000 ticks of 100 ns since the start of year 1, which
    // is 09:00 UTC on that day. The next line, 11:00 at +120, is the same instant and so packs to
    // the same number.
    EXPECT_EQ(std::to_string(engine::packLocalBinary(at("2026-06-01T09:00:00", 0))), "-8584213024854775808");
    EXPECT_EQ(std::to_string(engine::packLocalBinary(at("2026-06-01T11:00:00", 120))), "-8584213024854775808");
}

TEST(TimeManagement, TheFirstCopyIsKeptAndALaterOneRemovesItself) {
    TestWorld w;
    ASSERT_TRUE(w.loadJson(kKeeper));
    auto* first = w.component<Pellock::TimeManagement>("/TimeKeeper");
    EXPECT_EQ(Pellock::TimeManagement::instance.get(), first);
    // The fallback of -1 tells a stored 0 from a missing key, so this proves the component wrote
    // it.
    EXPECT_EQ(prefs::COMING_FROM_GAMEPLAY.get(w.world().store(), -1), 0);
    ASSERT_TRUE(w.loadScene("Keeper"));
    w.frames(1);
    // The frame before this lets the second copy go. The fixture's one object has no tag of its
    // own, so a count of one means only the first copy is left, carried over the scene load.
    EXPECT_EQ(w.world().findAllWithTag("Untagged").size(), 1u);
    EXPECT_EQ(Pellock::TimeManagement::instance.get(), first);
}

TEST(TimeManagement, AClaimThatIsNotANumberCountsAsNone) {
    // Digits followed by letters must be refused as a whole, not read as 12, and the twenty-digit
    // number does not fit in 64 bits.
    for (const char* text : {"garbage", "", "12abc", "99999999999999999999"}) {
        TestWorld w;
        prefs::DAILY_BONUS_LAST_TIME_.set(w.world().store(), text);
        engine::logbuf::drain();
        ASSERT_TRUE(w.loadJson(kKeeper));
        EXPECT_EQ(w.component<Pellock::TimeManagement>("/TimeKeeper")->bonusTimeDifference, 0) << text;
        // The log was drained just before the load, so each bad text accounts for exactly one
        // line.
        EXPECT_EQ(engine::logbuf::drain().size(), 1u) << text;
        EXPECT_EQ(prefs::DAILY_BONUS_LAST_TIME_.get(w.world().store()), text) << "nothing stored is lost";
    }
}
