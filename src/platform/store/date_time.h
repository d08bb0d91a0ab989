#pragma once
// Wall-clock moments and differences between them, counted in ticks of 100 ns since
// 0001-01-01 00:00:00 on the proleptic Gregorian calendar. A DateTime is always a local time:
// the game never keeps a UTC moment except inside the packed date stamp.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mech {

inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
inline constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

// A time difference. Its components truncate toward zero, so a negative span has every
// component zero or negative and hours stay within -23..23.
class TimeSpan {
 public:
  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
  // Rounded to the nearest tick, so that decimal seconds such as 0.1 land on whole ticks.
  static TimeSpan FromSeconds(double seconds);
  // Spans beyond 64-bit ticks (about 29,000 years) saturate: the calendar clamps them anyway.
  static constexpr TimeSpan FromMinutes(int64_t minutes) { return Scaled(minutes, kTicksPerMinute); }
  static constexpr TimeSpan FromDays(int64_t days) { return Scaled(days, kTicksPerDay); }

  constexpr int64_t Ticks() const { return ticks_; }
  constexpr int64_t Days() const { return ticks_ / kTicksPerDay; }
  constexpr int Hours() const { return static_cast<int>((ticks_ / kTicksPerHour) % 24); }
  constexpr int Minutes() const { return static_cast<int>((ticks_ / kTicksPerMinute) % 60); }
  constexpr int Seconds() const { return static_cast<int>((ticks_ / kTicksPerSecond) % 60); }
  constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }
  constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / kTicksPerMinute; }
  constexpr double TotalHours() const { return static_cast<double>(ticks_) / kTicksPerHour; }
  constexpr double TotalDays() const { return static_cast<double>(ticks_) / kTicksPerDay; }

  constexpr TimeSpan operator-() const { return TimeSpan(ticks_ == INT64_MIN ? INT64_MAX : -ticks_); }
  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  static constexpr TimeSpan Scaled(int64_t count, int64_t unit) {
    int64_t ticks = 0;
    if (__builtin_mul_overflow(count, unit, &ticks)) return TimeSpan(count < 0 ? INT64_MIN : INT64_MAX);
    return TimeSpan(ticks);
  }
  int64_t ticks_ = 0;
};

// A local wall-clock moment.
class DateTime {
 public:
  static constexpr int64_t kMinTicks = 0;
  // 9999-12-31 23:59:59.9999999
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

  constexpr DateTime() = default;
  // Ticks outside the calendar's range are clamped to it.
  static DateTime FromTicks(int64_t ticks);
  // Nothing when a component is out of range (month 13, 30 February, hour 24, ...).
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                           int64_t subSecondTicks = 0);

  int64_t Ticks() const { return ticks_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  // The part of the second below whole seconds, in ticks (0..9'999'999).
  int64_t SubSecondTicks() const;

  // Saturates at the ends of the calendar; a far jump never wraps round to the other end.
  DateTime AddTicks(int64_t ticks) const {
    int64_t sum = 0;
    if (__builtin_add_overflow(ticks_, ticks, &sum)) return FromTicks(ticks < 0 ? kMinTicks : kMaxTicks);
    return FromTicks(sum);
  }
  DateTime AddSeconds(double seconds) const { return *this + TimeSpan::FromSeconds(seconds); }
  DateTime AddMinutes(int64_t minutes) const { return *this + TimeSpan::FromMinutes(minutes); }
  DateTime AddDays(int64_t days) const { return *this + TimeSpan::FromDays(days); }

  friend DateTime operator+(DateTime t, TimeSpan span) { return t.AddTicks(span.Ticks()); }
  friend TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a.ticks_ - b.ticks_); }
  auto operator<=>(const DateTime&) const = default;

 private:
  constexpr explicit DateTime(int64_t ticks) : ticks_(ticks) {}
  int64_t ticks_ = 0;
};

// Local <-> UTC through the C library, so the TZ environment variable (after tzset) and the
// zone's historical rules apply. UTC tick counts may be negative or beyond the calendar.
int64_t LocalToUtcTicks(DateTime local);
DateTime UtcTicksToLocal(int64_t utcTicks);

// The packed 64-bit date stamp: bit 63 set (a local time), bit 62 clear, bits 0-61 the UTC tick
// count, where a count below zero is kept as 2^62 plus the count.
int64_t ToBinary(DateTime local);
DateTime FromBinary(int64_t packed);

// The stamp's decimal text. Bit 63 is set, so it always begins with "-".
std::string ToDateStampText(DateTime local);
// Nothing when the text is not a signed 64-bit decimal integer.
std::optional<DateTime> ParseDateStampText(std::string_view text);

// ISO local form "2026-12-22T20:00:00", with ".fffffff" only when the moment has a fraction.
std::string FormatIso(DateTime local);
// Accepts "YYYY-MM-DDTHH:MM:SS" with an optional fraction of up to seven digits.
std::optional<DateTime> ParseIso(std::string_view text);

}  // namespace mech
