/*
 * Does calendar arithmetic by turning a local date-time into one count of seconds and back.
 * toUnixSeconds takes the offset off and fromUnixSeconds puts it on; shifting, changing offset and
 * measuring spans are built on them, and they rest on the day counts of daysFromCivil and
 * civilFromDays. Ticks are the same seconds counted from year 1 and scaled. Nothing here keeps
 * state, and only parseDateTime runs isValid, so callers that fill the fields themselves must keep
 * them in range.
 */
#include "engine/services/DateTime.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {
constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kTicksPerSecond = 10'000'000;
// 719162 days of 86400 seconds.
constexpr int64_t kUnixEpochSeconds = 62'135'596'800;  // 0001-01-01 → 1970-01-01
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999; // 9999-12-31T23:59:59.9999999
constexpr uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr uint64_t kLocalFlag = 0x8000'0000'0000'0000ull;
// 2^62, one above kTicksMask: adding it wraps a negative tick count into the low 62 bits, and
// subtracting it undoes that.
constexpr int64_t kTicksCeiling = 0x4000'0000'0000'0000ll;

// C++ division truncates toward zero, so one is taken off when the signs differ and a remainder is
// left: floorDiv(-1, 86400) is -1, which puts the second before the epoch on day -1.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Takes exactly n digits, with no sign or space; out is written only on success.
bool digits(std::string_view s, std::size_t at, std::size_t n, int& out) {
    if (at + n > s.size()) return false;
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}
} // namespace

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // With 0 days, no day of a bad month can pass as valid.
    if (m < 1 || m > 12) return 0;
    return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

bool isValid(const LocalDateTime& t) {
    return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= daysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
           t.minute <= 59 && t.second >= 0 && t.second <= 59 && t.offsetMinutes >= -18 * 60 &&
           t.offsetMinutes <= 18 * 60;
}

// Days/civil conversions after H. Hinnant's public-domain algorithms (era of 400 years).
int64_t daysFromCivil(int year, int month, int day) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end. For 2024-03-01: era 5, yoe 24, doy 0, doe 8766, and 730485 +
    // 8766 - 719468 = 19783.
    const int64_t y = int64_t(year) - (month <= 2);
    const int64_t era = floorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t mp = (month + 9) % 12;
    // (153 * mp + 2) / 5 is the number of days before month mp, counted from March as 0: 31 for
    // April, 61 for May.
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years hold 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. For doe 8766 that is (8766 - 6) / 365 = 24;
    // the last term keeps the final day of the era in year 399.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2));
}

int dayOfWeek(const LocalDateTime& t) {
    const int64_t d = daysFromCivil(t.year, t.month, t.day);  // 1970-01-01 was a Thursday
    // d % 7 can be as low as -6; 11 is 4 for Thursday plus 7 to stay positive. Day -1 gives 10 % 7
    // = 3, a Wednesday.
    return int(((d % 7) + 11) % 7);
}

int64_t toUnixSeconds(const LocalDateTime& t) {
    const int64_t local = daysFromCivil(t.year, t.month, t.day) * kSecondsPerDay + t.hour * 3600 + t.minute * 60 +
                          t.second;
    return local - int64_t(t.offsetMinutes) * 60;
}

LocalDateTime fromUnixSeconds(int64_t utcSeconds, int offsetMinutes) {
    const int64_t local = utcSeconds + int64_t(offsetMinutes) * 60;
    // Rounding down keeps secs within 0..86399 for times before 1970 too.
    const int64_t days = floorDiv(local, kSecondsPerDay);
    const int64_t secs = local - days * kSecondsPerDay;
    LocalDateTime t;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = int(secs / 3600);
    t.minute = int(secs / 60 % 60);
    t.second = int(secs % 60);
    t.offsetMinutes = offsetMinutes;
    return t;
}

LocalDateTime withOffset(const LocalDateTime& t, int offsetMinutes) {
    return fromUnixSeconds(toUnixSeconds(t), offsetMinutes);
}

LocalDateTime addSeconds(const LocalDateTime& t, int64_t seconds) {
    return fromUnixSeconds(toUnixSeconds(t) + seconds, t.offsetMinutes);
}

LocalDateTime addHours(const LocalDateTime& t, double hours) {
    return addSeconds(t, int64_t(std::llround(hours * 3600.0)));
}

LocalDateTime addDays(const LocalDateTime& t, int64_t days) { return addSeconds(t, days * kSecondsPerDay); }

int64_t secondsBetween(const LocalDateTime& from, const LocalDateTime& to) {
    return toUnixSeconds(to) - toUnixSeconds(from);
}

int64_t wholeDaysBetween(const LocalDateTime& from, const LocalDateTime& to) {
    return secondsBetween(from, to) / kSecondsPerDay;  // C++ division truncates toward zero
}

// From 23:00 to 01:00 the next day this gives 1 where wholeDaysBetween gives 0. Each date is taken
// at its own offset.
int64_t calendarDaysBetween(const LocalDateTime& from, const LocalDateTime& to) {
    return daysFromCivil(to.year, to.month, to.day) - daysFromCivil(from.year, from.month, from.day);
}

std::string formatDateTime(const LocalDateTime& t, bool withOffset) {
    char buf[40];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                          t.second);
    if (withOffset) {
        // The sign is printed on its own because -30 / 60 is 0 and would lose it; -30 has to read
        // "-00:30".
        const int off = t.offsetMinutes < 0 ? -t.offsetMinutes : t.offsetMinutes;
        std::snprintf(buf + n, sizeof buf - std::size_t(n), "%c%02d:%02d", t.offsetMinutes < 0 ? '-' : '+', off / 60,
                      off % 60);
    }
    return buf;
}

// Fills a local copy, so out stays as it was on failure.
bool parseDateTime(std::string_view s, int offsetMinutes, LocalDateTime& out, std::string& err) {
    LocalDateTime t;
    t.offsetMinutes = offsetMinutes;
    // The length test comes first and guards the fixed indexes after it.
    const bool shapeOk = s.size() >= 19 && digits(s, 0, 4, t.year) && s[4] == '-' && digits(s, 5, 2, t.month) &&
                         s[7] == '-' && digits(s, 8, 2, t.day) && (s[10] == 'T' || s[10] == ' ') &&
                         digits(s, 11, 2, t.hour) && s[13] == ':' && digits(s, 14, 2, t.minute) && s[16] == ':' &&
                         digits(s, 17, 2, t.second);
    bool suffixOk = shapeOk;
    if (shapeOk && s.size() > 19) {
        // An ISO suffix ("Z", "+02:00", "-0530") states the offset itself.
        std::string_view rest = s.substr(19);
        int hh = 0, mm = 0;
        if (rest == "Z") t.offsetMinutes = 0;
        else if ((rest[0] == '+' || rest[0] == '-') &&
                 ((rest.size() == 6 && digits(rest, 1, 2, hh) && rest[3] == ':' && digits(rest, 4, 2, mm)) ||
                  (rest.size() == 5 && digits(rest, 1, 2, hh) && digits(rest, 3, 2, mm))))
            t.offsetMinutes = (rest[0] == '-' ? -1 : 1) * (hh * 60 + mm);
        else suffixOk = false;
    }
    if (!suffixOk) {
        err = "expected a date-time as YYYY-MM-DDTHH:MM:SS, got \"" + std::string(s) + "\"";
        return false;
    }
    if (!isValid(t)) {
        err = "no such date-time: \"" + std::string(s) + "\" (offset " + std::to_string(t.offsetMinutes) + " min)";
        return false;
    }
    out = t;
    return true;
}

int64_t toTicks(const LocalDateTime& t) { return (toUnixSeconds(t) + kUnixEpochSeconds) * kTicksPerSecond; }

LocalDateTime fromTicks(int64_t utcTicks, int offsetMinutes) {
    // Drops the part below a second, always toward the earlier second.
    return fromUnixSeconds(floorDiv(utcTicks, kTicksPerSecond) - kUnixEpochSeconds, offsetMinutes);
}

int64_t packLocalBinary(const LocalDateTime& t) {
    int64_t ticks = toTicks(t);
    // For example, 0001-01-01T00:00:00 at +02:00 is 7200 seconds before the epoch, or
    // -72,000,000,000 ticks.
    if (ticks < 0) ticks += kTicksCeiling;  // a local time just after year 1 east of UTC
    return int64_t(uint64_t(ticks) | kLocalFlag);
}

LocalDateTime unpackLocalBinary(int64_t packed, int offsetMinutes) {
    int64_t ticks = int64_t(uint64_t(packed) & kTicksMask);
    // No date up to year 9999 reaches this high, so a larger count is read as a wrapped negative
    // one.
    if (ticks > kMaxTicks) ticks -= kTicksCeiling;
    return fromTicks(ticks, offsetMinutes);
}

} // namespace engine
