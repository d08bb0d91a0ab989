// Calendar arithmetic, the packed date stamp, span components, ISO text and the clock.
#include "platform/store/date_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>

#include "platform/store/clock.h"
#include "store_test_support.h"

namespace mech {
namespace {

using test::ScopedTimeZone;

// Checks the date and time code on exact tick counts: building and splitting calendar moments,
// packing a local moment into a 64-bit stamp and its decimal text, span components, ISO text and
// the clock. Most tests walk a table of cases whose moments come from At. The stamp and system
// clock tests depend on the process time zone, so a ScopedTimeZone has to be in place before the
// conversion runs. The pinned clock is shared static state, and the test that pins it returns it
// to the system clock.
constexpr int64_t kLocalFlag = INT64_MIN;  // bit 63
// The low 62 bits, 0 to 61. Bit 62 is left out on purpose, so the tests can check it separately
// from the flag in bit 63.
constexpr int64_t kTickBits = (int64_t{1} << 62) - 1;

// An impossible date fails the running test but does not stop it: the default DateTime stands in,
// so tables can be built without checking each entry.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int64_t sub = 0) {
  auto t = DateTime::FromParts(y, mo, d, h, mi, s, sub);
  EXPECT_TRUE(t.has_value()) << y << "-" << mo << "-" << d;
  return t.value_or(DateTime());
}

TEST(DateTime, TicksCountFromYearOne) {
  struct Case {
    DateTime moment;
    int64_t ticks;
  };
  // A tick is 100 nanoseconds, so a day has 864'000'000'000 of them. 1970-01-01 lies 719'162 days
  // after 0001-01-01, and the product is 621'355'968'000'000'000.
  const Case cases[] = {
      {At(1, 1, 1), 0},
      {At(1970, 1, 1), 621'355'968'000'000'000},
      {At(2000, 1, 1), 630'822'816'000'000'000},
      {At(2026, 12, 22, 20, 0, 0), 639'335'664'000'000'000},
      {At(9999, 12, 31, 23, 59, 59, 9'999'999), DateTime::kMaxTicks},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.moment.Ticks(), c.ticks) << FormatIso(c.moment);
  }
  // Goes from parts to ticks and back on a leap day, with a different value in each field so that
  // swapped fields would show.
  DateTime t = DateTime::FromTicks(At(2024, 2, 29, 13, 45, 30, 1234).Ticks());
  EXPECT_EQ(t.Year(), 2024);
  EXPECT_EQ(t.Month(), 2);
  EXPECT_EQ(t.Day(), 29);
  EXPECT_EQ(t.Hour(), 13);
  EXPECT_EQ(t.Minute(), 45);
  EXPECT_EQ(t.Second(), 30);
  EXPECT_EQ(t.SubSecondTicks(), 1234);
}

TEST(DateTime, RejectsDaysThatDoNotExist) {
  // A year divisible by 100 is a leap year only if 400 divides it too, so 2000 has a February 29
  // and 1900 has none.
  EXPECT_TRUE(DateTime::FromParts(2000, 2, 29));
  EXPECT_FALSE(DateTime::FromParts(1900, 2, 29));
  EXPECT_FALSE(DateTime::FromParts(2023, 2, 29));
  EXPECT_FALSE(DateTime::FromParts(2026, 4, 31));
  EXPECT_FALSE(DateTime::FromParts(2026, 13, 1));
  EXPECT_FALSE(DateTime::FromParts(0, 1, 1));
  EXPECT_FALSE(DateTime::FromParts(2026, 1, 1, 24, 0, 0));
}

// The packed value must hold the UTC moment: the zone's offset (and summer time) is applied.
TEST(DateStamp, PacksTheUtcTickCountWithTheLocalFlag) {
  struct Case {
    const char* zone;
    DateTime local;
    int64_t utcMinusLocalSeconds;
  };
  // The last column is what must be added to local time to reach UTC, so it is negative east of
  // Greenwich: 20:00 in Kolkata is 14:30 UTC. Los Angeles appears twice because its offset is 8
  // hours in December and 7 in July. A rule written in TZ uses this same sign, hence the minus in
  // IST-5:30.
  const Case cases[] = {
      {"UTC", At(2026, 12, 22, 20, 0, 0), 0},
      {"Asia/Kolkata", At(2026, 12, 22, 20, 0, 0), -(5 * 3600 + 30 * 60)},
      {"America/Los_Angeles", At(2026, 12, 22, 20, 0, 0), 8 * 3600},
      {"America/Los_Angeles", At(2026, 7, 1, 12, 0, 0), 7 * 3600},
      {"IST-5:30", At(2026, 12, 22, 20, 0, 0), -(5 * 3600 + 30 * 60)},  // a rule written in TZ itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + FormatIso(c.local));
    ScopedTimeZone zone(c.zone);
    int64_t packed = ToBinary(c.local);
    EXPECT_EQ(packed & kLocalFlag, kLocalFlag);
    EXPECT_EQ(packed & (int64_t{1} << 62), 0);
    EXPECT_EQ(packed & kTickBits, c.local.Ticks() + c.utcMinusLocalSeconds * kTicksPerSecond);
  }
}

TEST(DateStamp, TextRoundTripsToTheTickInEachZone) {
  const DateTime moments[] = {
      At(2026, 12, 22, 20, 0, 0),
      At(2026, 12, 22, 20, 0, 0, 1),
      At(2026, 7, 1, 8, 15, 42, 9'999'999),
      At(2024, 2, 29, 23, 59, 59, 5'000'000),
      At(2000, 1, 1),
  };
  for (const char* zoneName : {"UTC", "Asia/Kolkata", "America/Los_Angeles"}) {
    ScopedTimeZone zone(zoneName);
    for (DateTime local : moments) {
      SCOPED_TRACE(std::string(zoneName) + " " + FormatIso(local));
      std::string text = ToDateStampText(local);
      ASSERT_FALSE(text.empty());
      // The flag is the sign bit of an int64, so a packed local moment prints as a negative
      // number.
      EXPECT_EQ(text[0], '-');
      auto back = ParseDateStampText(text);
      ASSERT_TRUE(back.has_value());
      EXPECT_EQ(back->Ticks(), local.Ticks());
    }
  }
}

// The stamp stores a moment, not a wall-clock reading: 20:00 written under UTC reads as 01:30 the
// next day in Kolkata, five and a half hours ahead.
TEST(DateStamp, ReadsInTheZoneInForceWhenRead) {
  std::string text;
  {
    ScopedTimeZone zone("UTC");
    text = ToDateStampText(At(2026, 12, 22, 20, 0, 0));
  }
  ScopedTimeZone zone("Asia/Kolkata");
  auto back = ParseDateStampText(text);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(FormatIso(*back), "2026-12-23T01:30:00");
}

// In year 1 a zone east of Greenwich puts the UTC moment before the start of the count.
TEST(DateStamp, UtcCountBelowZeroRoundTrips) {
  ScopedTimeZone zone("Asia/Kolkata");
  for (DateTime local : {At(1, 1, 1), At(1, 1, 1, 3, 0, 0, 17), At(1, 1, 1, 5, 0, 0)}) {
    SCOPED_TRACE(FormatIso(local));
    int64_t utc = LocalToUtcTicks(local);
    // Confirms that the case really reaches the negative range; 05:00 local is still less than the
    // zone's offset.
    ASSERT_LT(utc, 0);
    int64_t packed = ToBinary(local);
    // The 62 tick bits have no room for a sign, so a negative count wraps by 2^62: a count of -1
    // is stored as 2^62 - 1.
    EXPECT_EQ(packed & kTickBits, (int64_t{1} << 62) + utc);
    EXPECT_EQ(FromBinary(packed).Ticks(), local.Ticks());
    auto back = ParseDateStampText(ToDateStampText(local));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Ticks(), local.Ticks());
  }
}

TEST(DateStamp, TextThatIsNotAnInt64IsNoValue) {
  // Covers no digits, trailing characters, a leading space, a fraction and numbers out of range;
  // the last entry is one below the smallest int64.
  for (const char* text : {"", "-", "abc", "12x", " -1", "1.5", "99999999999999999999", "-9223372036854775809"}) {
    EXPECT_FALSE(ParseDateStampText(text).has_value()) << '"' << text << '"';
  }
  // The smallest int64 itself is accepted: it is the flag bit alone, with a tick count of zero.
  EXPECT_TRUE(ParseDateStampText("-9223372036854775808").has_value());
}

TEST(TimeSpan, ComponentsTruncateTowardZero) {
  struct Case {
    int64_t ticks;
    int64_t days;
    int hours, minutes, seconds;
  };
  const int64_t d = kTicksPerDay, h = kTicksPerHour, m = kTicksPerMinute, s = kTicksPerSecond;
  // Rounding down would turn one tick below zero into day -1. Truncation gives zero for every
  // component instead, and a span just short of minus one day reads 0, -23, -59, -59.
  const Case cases[] = {
      {0, 0, 0, 0, 0},
      {1 * d + 2 * h + 3 * m + 4 * s + 5, 1, 2, 3, 4},
      {-(1 * d + 2 * h + 3 * m + 4 * s + 5), -1, -2, -3, -4},
      {-(23 * h + 59 * m + 59 * s + 9'999'999), 0, -23, -59, -59},
      {-1, 0, 0, 0, 0},
      {-s, 0, 0, 0, -1},
      {-(3 * d), -3, 0, 0, 0},
      {23 * h + 59 * m + 59 * s + 9'999'999, 0, 23, 59, 59},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    TimeSpan span(c.ticks);
    EXPECT_EQ(span.Days(), c.days);
    EXPECT_EQ(span.Hours(), c.hours);
    EXPECT_EQ(span.Minutes(), c.minutes);
    EXPECT_EQ(span.Seconds(), c.seconds);
  }
  EXPECT_DOUBLE_EQ(TimeSpan(-90 * s).TotalSeconds(), -90.0);
}

TEST(TimeSpan, DifferenceOfEarlierMinusLaterIsNegativeInEveryComponent) {
  // The distance is 2 days, 2 hours, 15 minutes and 5 seconds, and each component carries the
  // minus sign.
  TimeSpan span = At(2026, 12, 22, 8, 30, 15) - At(2026, 12, 24, 10, 45, 20);
  EXPECT_EQ(span.Days(), -2);
  EXPECT_EQ(span.Hours(), -2);
  EXPECT_EQ(span.Minutes(), -15);
  EXPECT_EQ(span.Seconds(), -5);
}

TEST(IsoText, ParsesAndFormatsLocalMoments) {
  struct Case {
    const char* text;
    // No value marks text the parser must refuse; formatted is then null and is never read.
    std::optional<int64_t> ticks;
    const char* formatted;
  };
  // Fraction digits count from the left, so .5 is 5'000'000 ticks. Formatting writes all seven
  // digits, or no fraction for a whole second, and an eighth digit is refused because it is finer
  // than a tick.
  const Case cases[] = {
      {"2026-12-22T20:00:00", 639'335'664'000'000'000, "2026-12-22T20:00:00"},
      {"2026-12-22T20:00:00.5", 639'335'664'005'000'000, "2026-12-22T20:00:00.5000000"},
      {"2026-12-22T20:00:00.0000001", 639'335'664'000'000'001, "2026-12-22T20:00:00.0000001"},
      {"0001-01-01T00:00:00", 0, "0001-01-01T00:00:00"},
      {"2026-02-30T00:00:00", std::nullopt, nullptr},
      {"2026-12-22T24:00:00", std::nullopt, nullptr},
      {"2026-12-22 20:00:00", std::nullopt, nullptr},
      {"2026-12-22T20:00", std::nullopt, nullptr},
      {"2026-12-22T20:00:00.", std::nullopt, nullptr},
      {"2026-12-22T20:00:00.12345678", std::nullopt, nullptr},
      {"2026-12-22T20:00:00Z", std::nullopt, nullptr},
      {"yesterday", std::nullopt, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = ParseIso(c.text);
    // Must stop the test on a mismatch, since the lines below dereference both optionals.
    ASSERT_EQ(parsed.has_value(), c.ticks.has_value());
    if (!parsed) continue;
    EXPECT_EQ(parsed->Ticks(), *c.ticks);
    EXPECT_EQ(FormatIso(*parsed), c.formatted);
  }
}

TEST(Clock, PinnedClockStandsStillAndAdvancesOnRequest) {
  Clock::SetNow(At(2026, 12, 22, 20, 0, 0));
  EXPECT_EQ(FormatIso(Clock::Now()), "2026-12-22T20:00:00");
  // One day plus 1 minute 30.5 seconds, so both the date and the fraction have to move.
  Clock::Advance(86400 + 90.5);
  EXPECT_EQ(FormatIso(Clock::Now()), "2026-12-23T20:01:30.5000000");
  Clock::Advance(-0.5);
  EXPECT_EQ(FormatIso(Clock::Now()), "2026-12-23T20:01:30");
  // Later tests in this process would otherwise keep reading the pinned moment.
  Clock::UseSystem();
  EXPECT_FALSE(Clock::IsPinned());
}

// Jumps that would overflow the tick count or leave the calendar are clamped to its nearest end,
// and a NaN number of seconds leaves the moment unchanged.
TEST(DateTime, FarJumpsStopAtTheEndsOfTheCalendar) {
  const DateTime now = At(2026, 12, 22, 20, 0, 0);
  struct Case {
    DateTime moved;
    int64_t ticks;
  } cases[] = {
      {now.AddTicks(INT64_MAX), DateTime::kMaxTicks},
      {now.AddTicks(INT64_MIN), DateTime::kMinTicks},
      {now.AddSeconds(1e300), DateTime::kMaxTicks},
      {now.AddSeconds(-1e300), DateTime::kMinTicks},
      {now.AddSeconds(std::nan("")), now.Ticks()},
      {now.AddDays(INT64_MAX / 2), DateTime::kMaxTicks},
      {now.AddMinutes(INT64_MIN / 2), DateTime::kMinTicks},
      {DateTime::FromTicks(DateTime::kMaxTicks).AddTicks(INT64_MAX), DateTime::kMaxTicks},
  };
  for (const auto& c : cases) EXPECT_EQ(c.moved.Ticks(), c.ticks);
  // The positive counterpart of INT64_MIN does not fit in an int64, so negation gives the largest
  // value instead.
  EXPECT_EQ((-TimeSpan(INT64_MIN)).Ticks(), INT64_MAX);
}

TEST(Clock, SystemClockIsLocalTimeInTheCurrentZone) {
  Clock::UseSystem();
  ScopedTimeZone zone("Asia/Kolkata");
  using namespace std::chrono;
  int64_t unixSeconds = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  // The constant is the tick count of 1970-01-01. The offset of 5 hours 30 minutes is added in
  // seconds before scaling to ticks; it can be fixed because Kolkata keeps no summer time.
  int64_t expectedLocal = 621'355'968'000'000'000 + (unixSeconds + 5 * 3600 + 30 * 60) * kTicksPerSecond;
  // Two readings of a running clock: allow the seconds that may pass between them.
  EXPECT_NEAR(static_cast<double>(Clock::Now().Ticks() - expectedLocal), 0.0, 5.0 * kTicksPerSecond);
}

}  // namespace
}  // namespace mech
