/*
 * Converts tick counts to calendar parts and back, local time to UTC and back through the C
 * library, and moments to stamp or ISO text. Local ticks are the common form: the stamp path goes
 * from local to UTC ticks and then into 62 bits, and reading runs the same steps backwards. The
 * parsers return nothing on bad text instead of throwing, and ParseIso leaves calendar checks to
 * FromParts.
 */
#include "platform/store/date_time.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace mech {
namespace {

namespace chr = std::chrono;

constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 00:00:00
// Selects bits 0 to 61. 2^62 is about 4.6e18, well above kMaxTicks at about 3.2e18, which leaves
// the top of the range free for wrapped negative counts.
constexpr int64_t kStampTickBits = (int64_t{1} << 62) - 1;
constexpr int64_t kStampWrap = int64_t{1} << 62;
constexpr uint64_t kStampLocalFlag = uint64_t{1} << 63;

const chr::sys_days kDayZero = chr::sys_days(chr::year(1) / chr::January / 1);

// Plain division truncates toward zero, which is wrong before 1970: one tick before the epoch
// would give second 0, while this gives second -1.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Truncating division and remainder are enough here and in TimeOfDay because a DateTime's ticks
// are never negative.
chr::year_month_day CivilDate(int64_t ticks) { return chr::year_month_day(kDayZero + chr::days(ticks / kTicksPerDay)); }

int64_t TimeOfDay(int64_t ticks) { return ticks % kTicksPerDay; }

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
  // Rounding a count beyond 64 bits is undefined: saturate first. NaN is no time at all.
  double ticks = std::round(seconds * static_cast<double>(kTicksPerSecond));
  if (std::isnan(ticks)) return TimeSpan(0);
  // The limits lie just inside the 64-bit range because INT64_MAX has no exact double: it rounds
  // up to 2^63, which no longer fits.
  if (ticks >= 9.2e18) return TimeSpan(INT64_MAX);
  if (ticks <= -9.2e18) return TimeSpan(INT64_MIN);
  return TimeSpan(static_cast<int64_t>(ticks));
}

DateTime DateTime::FromTicks(int64_t ticks) { return DateTime(std::clamp(ticks, kMinTicks, kMaxTicks)); }

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int64_t subSecondTicks) {
  // The plain ranges come first because the chrono types hold only small unsigned values. ok()
  // then checks the month's length: 30 February passes this line and fails there.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  chr::year_month_day ymd(chr::year(year), chr::month(static_cast<unsigned>(month)),
                          chr::day(static_cast<unsigned>(day)));
  if (!ymd.ok()) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  if (subSecondTicks < 0 || subSecondTicks >= kTicksPerSecond) return std::nullopt;
  int64_t days = (chr::sys_days(ymd) - kDayZero).count();
  return DateTime(days * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute + second * kTicksPerSecond +
                  subSecondTicks);
}

int DateTime::Year() const { return static_cast<int>(CivilDate(ticks_).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CivilDate(ticks_).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CivilDate(ticks_).day())); }
int DateTime::Hour() const { return static_cast<int>(TimeOfDay(ticks_) / kTicksPerHour); }
int DateTime::Minute() const { return static_cast<int>(TimeOfDay(ticks_) / kTicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(TimeOfDay(ticks_) / kTicksPerSecond % 60); }
int64_t DateTime::SubSecondTicks() const { return ticks_ % kTicksPerSecond; }

int64_t LocalToUtcTicks(DateTime local) {
  std::tm fields{};
  fields.tm_year = local.Year() - 1900;
  fields.tm_mon = local.Month() - 1;
  fields.tm_mday = local.Day();
  fields.tm_hour = local.Hour();
  fields.tm_min = local.Minute();
  fields.tm_sec = local.Second();
  fields.tm_isdst = -1;  // let the zone's rules decide whether summer time applies
  // A result of -1 is also the valid second before 1970 UTC, so errno has to be cleared first to
  // tell it from a failure.
  errno = 0;
  std::time_t utcSeconds = std::mktime(&fields);  // mktime re-reads TZ itself
  if (utcSeconds == static_cast<std::time_t>(-1) && errno != 0) {
    return local.Ticks();  // no zone rule reaches this far: treat the zone as UTC
  }
  // mktime works in whole seconds, so the fraction is added back here. A local time skipped by a
  // summer-time change does not exist, and may come back shifted after a round trip.
  return static_cast<int64_t>(utcSeconds) * kTicksPerSecond + kUnixEpochTicks + local.SubSecondTicks();
}

DateTime UtcTicksToLocal(int64_t utcTicks) {
  // localtime_r is not required to notice a changed TZ; tzset makes the current rules apply.
  tzset();
  std::time_t utcSeconds = static_cast<std::time_t>(FloorDiv(utcTicks - kUnixEpochTicks, kTicksPerSecond));
  std::tm fields{};
  if (localtime_r(&utcSeconds, &fields) == nullptr) return DateTime::FromTicks(utcTicks);
  // Adding the offset to the original count, instead of rebuilding from the fields, keeps the
  // fraction. Two hours east of UTC is 7200 s, or 72,000,000,000 ticks.
  return DateTime::FromTicks(utcTicks + static_cast<int64_t>(fields.tm_gmtoff) * kTicksPerSecond);
}

int64_t ToBinary(DateTime local) {
  int64_t utc = LocalToUtcTicks(local);
  // The first midnight of year 1, in a zone one hour ahead, is -36,000,000,000 ticks in UTC and is
  // kept as 2^62 minus that amount.
  if (utc < 0) utc += kStampWrap;
  return static_cast<int64_t>(kStampLocalFlag | static_cast<uint64_t>(utc & kStampTickBits));
}

DateTime FromBinary(int64_t packed) {
  // The two top bits are ignored, so any 64-bit value yields a moment; counts past the calendar
  // are clamped on the way to local time.
  int64_t utc = packed & kStampTickBits;
  // Counts in the last day below 2^62 are read as negative. One day is enough, as zone offsets are
  // shorter than that.
  if (utc > kStampWrap - kTicksPerDay) utc -= kStampWrap;
  return UtcTicksToLocal(utc);
}

std::string ToDateStampText(DateTime local) { return std::to_string(ToBinary(local)); }

std::optional<DateTime> ParseDateStampText(std::string_view text) {
  int64_t packed = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, packed);
  // from_chars takes a leading minus but no plus sign or spaces, and stops at the first non-digit,
  // so the end test rejects trailing text such as "12x".
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return FromBinary(packed);
}

std::string FormatIso(DateTime local) {
  char buffer[40];
  int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", local.Year(), local.Month(),
                        local.Day(), local.Hour(), local.Minute(), local.Second());
  if (local.SubSecondTicks() != 0) {
    // Padding to seven digits keeps the place value: 5 ticks become ".0000005".
    std::snprintf(buffer + n, sizeof buffer - static_cast<size_t>(n), ".%07lld",
                  static_cast<long long>(local.SubSecondTicks()));
  }
  return buffer;
}

std::optional<DateTime> ParseIso(std::string_view text) {
  // Fixed layout: YYYY-MM-DDTHH:MM:SS[.f{1,7}]
  auto number = [&](size_t at, size_t width) -> std::optional<int> {
    if (at + width > text.size()) return std::nullopt;
    int value = 0;
    for (size_t i = at; i < at + width; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  // The length test must stay first, as it keeps the index reads after it in bounds.
  if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  auto year = number(0, 4), month = number(5, 2), day = number(8, 2);
  auto hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  int64_t fraction = 0;
  if (text.size() > 19) {
    // A lone trailing point gives 0 digits and is refused, as is a zone suffix such as "Z".
    size_t digits = text.size() - 20;
    if (text[19] != '.' || digits < 1 || digits > 7) return std::nullopt;
    auto value = number(20, digits);
    if (!value) return std::nullopt;
    fraction = *value;
    // Scales the digits up to ticks: ".5" reads as 5 and is multiplied by ten six times, giving
    // 5,000,000.
    for (size_t i = digits; i < 7; ++i) fraction *= 10;
  }
  return DateTime::FromParts(*year, *month, *day, *hour, *minute, *second, fraction);
}

}  // namespace mech
