#pragma once
// Local date-times with a time-zone offset, and the calendar arithmetic the game needs (the daily
// bonus counts whole days since a stored moment). Dates are proleptic Gregorian, years 1..9999.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int offsetMinutes = 0;  ///< local time − UTC, in minutes (120 is UTC+2)
    bool operator==(const LocalDateTime&) const = default;
};

bool isLeapYear(int year);
int daysInMonth(int year, int month);
/// Every field in range (years 1..9999, offsets within ±18 h).
bool isValid(const LocalDateTime& t);

/// Days since 1970-01-01 of a calendar date, and back.
int64_t daysFromCivil(int year, int month, int day);
void civilFromDays(int64_t days, int& year, int& month, int& day);
/// 0 = Sunday … 6 = Saturday, of the local date.
int dayOfWeek(const LocalDateTime& t);

/// The instant as seconds since 1970-01-01T00:00:00 UTC.
int64_t toUnixSeconds(const LocalDateTime& t);
/// The instant `utcSeconds` seen at the given offset.
LocalDateTime fromUnixSeconds(int64_t utcSeconds, int offsetMinutes);
/// The same instant seen at another offset.
LocalDateTime withOffset(const LocalDateTime& t, int offsetMinutes);

LocalDateTime addSeconds(const LocalDateTime& t, int64_t seconds);
/// Adds hours (fractions rounded to the nearest second); the offset is kept.
LocalDateTime addHours(const LocalDateTime& t, double hours);
LocalDateTime addDays(const LocalDateTime& t, int64_t days);

/// Seconds from instant `from` to instant `to` (negative when `to` is earlier).
int64_t secondsBetween(const LocalDateTime& from, const LocalDateTime& to);
/// Complete 24-hour periods from `from` to `to`, truncated toward zero (negative when `to` is
/// earlier): a time span's day count.
int64_t wholeDaysBetween(const LocalDateTime& from, const LocalDateTime& to);
/// Calendar days from `from`'s local date to `to`'s local date, times of day ignored.
int64_t calendarDaysBetween(const LocalDateTime& from, const LocalDateTime& to);

/// "YYYY-MM-DDTHH:MM:SS", with "+HH:MM" / "-HH:MM" appended when `withOffset`.
std::string formatDateTime(const LocalDateTime& t, bool withOffset = false);
/// Parses "YYYY-MM-DDTHH:MM:SS" as a local time at `offsetMinutes`. False, with the reason, on
/// a malformed text or an impossible date (2023-02-29, 24:00:00).
bool parseDateTime(std::string_view text, int offsetMinutes, LocalDateTime& out, std::string& err);

/// The instant as 100-nanosecond ticks since 0001-01-01T00:00:00 UTC.
int64_t toTicks(const LocalDateTime& t);
LocalDateTime fromTicks(int64_t utcTicks, int offsetMinutes);
/// The packed 64-bit form of a local date-time kept in the store: bits 0..61 hold the UTC ticks,
/// bit 63 marks a local value (so the decimal text starts with a minus sign).
int64_t packLocalBinary(const LocalDateTime& t);
/// Reads a packed value back as local time at `offsetMinutes` (the device's current offset).
LocalDateTime unpackLocalBinary(int64_t packed, int offsetMinutes);

} // namespace engine
