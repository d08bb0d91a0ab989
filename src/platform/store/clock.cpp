/*
 * Answers the time from one process-wide optional moment: while it holds a value, that value is
 * returned unchanged; otherwise the system clock is read and converted to local ticks.
 */
#include "platform/store/clock.h"

#include <chrono>
#include <optional>

namespace mech {
namespace {

constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

std::optional<DateTime>& Pinned() {
  static std::optional<DateTime> pinned;
  return pinned;
}

DateTime SystemNow() {
  auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(sinceEpoch);
  // The system clock counts from 1970 and ticks from year 1, so the epoch offset is added before
  // the zone is applied.
  return UtcTicksToLocal(kUnixEpochTicks + ticks.count());
}

}  // namespace

DateTime Clock::Now() { return Pinned() ? *Pinned() : SystemNow(); }

void Clock::SetNow(DateTime localNow) { Pinned() = localNow; }

void Clock::Advance(double seconds) { Pinned() = Now().AddSeconds(seconds); }

void Clock::UseSystem() { Pinned().reset(); }

bool Clock::IsPinned() { return Pinned().has_value(); }

}  // namespace mech
