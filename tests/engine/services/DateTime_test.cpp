// Local date-times: arithmetic across month and year ends, parsing, formatting, ticks.
#include "ServicesKit.h"

using namespace engine;
using namespace servicestest;

namespace {

TEST(DateTime, AddingHoursCrossesMonthAndYearEnds) {
    // Braced values list year, month, day, hour, minute, second and the offset in minutes east of
    // UTC.
    struct Case {
        LocalDateTime from;
        double hours;
        LocalDateTime to;
    };
    // The last row goes back 366 days: 365 reach 1 March 2024, and one more lands on 29 February.
    const Case cases[] = {
        {{2025, 1, 31, 23, 0, 0, 0}, 2, {2025, 2, 1, 1, 0, 0, 0}},
        {{2024, 2, 28, 12, 0, 0, 0}, 24, {2024, 2, 29, 12, 0, 0, 0}}, // leap year
        {{2023, 2, 28, 12, 0, 0, 0}, 24, {2023, 3, 1, 12, 0, 0, 0}},
        {{1900, 2, 28, 0, 0, 0, 0}, 24, {1900, 3, 1, 0, 0, 0, 0}},  // not a leap year
        {{2000, 2, 28, 0, 0, 0, 0}, 24, {2000, 2, 29, 0, 0, 0, 0}}, // a leap year
        {{2024, 12, 31, 23, 30, 0, 120}, 1, {2025, 1, 1, 0, 30, 0, 120}},
        {{2025, 1, 1, 0, 30, 0, -300}, -1, {2024, 12, 31, 23, 30, 0, -300}},
        {{2025, 3, 1, 0, 0, 0, 0}, 0.5, {2025, 3, 1, 0, 30, 0, 0}},
        {{2025, 3, 1, 0, 0, 0, 0}, -24 * 366, {2024, 2, 29, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(addHours(c.from, c.hours), c.to) << formatDateTime(c.from, true) << " + " << c.hours << " h";
        // The difference must match the step that was added: half an hour gives 1800 seconds, a
        // negative step a negative count.
        EXPECT_EQ(secondsBetween(c.from, c.to), std::llround(c.hours * 3600));
    }
}

TEST(DateTime, DaysBetweenCountWholePeriodsOrCalendarDates) {
    const LocalDateTime claim{2024, 12, 31, 22, 0, 0, 0};
    EXPECT_EQ(wholeDaysBetween(claim, addHours(claim, 12)), 0);
    // 30 hours are 1.25 days, cut to 1; 50 hours are 2.08, cut to 2.
    EXPECT_EQ(wholeDaysBetween(claim, addHours(claim, 30)), 1);
    EXPECT_EQ(wholeDaysBetween(claim, addHours(claim, 50)), 2);
    EXPECT_EQ(wholeDaysBetween(claim, addHours(claim, -30)), -1); // truncated toward zero
    // Three hours after 22:00 is 01:00 on the next date, though no whole day has passed.
    EXPECT_EQ(calendarDaysBetween(claim, addHours(claim, 3)), 1); // a new year's date
    EXPECT_EQ(calendarDaysBetween({2024, 1, 1}, {2025, 1, 1}), 366);
    // The same instant seen in two zones: no time between, yet different local dates.
    const LocalDateTime tokyo = withOffset(claim, 540);
    // 540 minutes are nine hours, so 22:00 UTC becomes 07:00 on the next date.
    EXPECT_EQ(formatDateTime(tokyo, true), "2025-01-01T07:00:00+09:00");
    EXPECT_EQ(secondsBetween(claim, tokyo), 0);
    // Each value counts by its own local date, not by a shared zone.
    EXPECT_EQ(calendarDaysBetween(claim, tokyo), 1);
    EXPECT_EQ(dayOfWeek({2025, 1, 1}), 3); // a Wednesday
}

TEST(DateTime, ParsingAndFormatting) {
    LocalDateTime t;
    std::string err;
    // The text names no zone, so the passed -330 is used; 23:59:59 plus 5:30 is 05:29:59 UTC on 1
    // March.
    ASSERT_TRUE(parseDateTime("2024-02-29T23:59:59", -330, t, err)) << err;
    EXPECT_EQ(t, (LocalDateTime{2024, 2, 29, 23, 59, 59, -330}));
    EXPECT_EQ(formatDateTime(t, true), "2024-02-29T23:59:59-05:30");
    EXPECT_EQ(toUnixSeconds(t), toUnixSeconds({2024, 3, 1, 5, 29, 59, 0}));
    ASSERT_TRUE(parseDateTime("2024-06-01T10:00:00+02:00", 0, t, err));
    // An offset in the text wins over the one passed in.
    EXPECT_EQ(t.offsetMinutes, 120);
    for (const char* bad : {"2023-02-29T00:00:00", "2024-13-01T00:00:00", "2024-04-31T00:00:00", "2024-01-01T24:00:00",
                            "2024-01-01", "2024-01-01T00:00:00junk", "tomorrow"}) {
        EXPECT_FALSE(parseDateTime(bad, 0, t, err)) << bad;
        EXPECT_FALSE(err.empty());
    }
}

TEST(DateTime, TicksAndThePackedLocalForm) {
    EXPECT_EQ(toTicks({1970, 1, 1}), 621355968000000000LL);
    // Ticks count from the start of year 1, ten million to the second.
    EXPECT_EQ(toTicks({2000, 1, 1}), 630822816000000000LL);
    EXPECT_EQ(toTicks({1, 1, 1}), 0);
    const LocalDateTime local{2025, 6, 15, 9, 30, 0, 120};
    const int64_t packed = packLocalBinary(local);
    EXPECT_LT(packed, 0);                                                         // the local flag is the sign bit
    // The mask drops the top two bits, leaving the tick count.
    EXPECT_EQ(int64_t(uint64_t(packed) & 0x3FFFFFFFFFFFFFFFull), toTicks(local)); // UTC ticks
    // The packed value doesn't carry the offset, so the reader supplies it: 120 gives 09:30, 0
    // gives 07:30.
    EXPECT_EQ(unpackLocalBinary(packed, 120), local);
    EXPECT_EQ(unpackLocalBinary(packed, 0), (LocalDateTime{2025, 6, 15, 7, 30, 0, 0}));
    EXPECT_EQ(std::to_string(packLocalBinary({1970, 1, 1})),
              std::to_string(int64_t(621355968000000000ULL | (1ULL << 63))));
}

} // namespace
