#pragma once
// The wall clock the game reads. Normally the system's local time; tests and the automation
// driver pin it to a chosen moment so that date-dependent behaviour is reproducible.
#include "platform/store/date_time.h"

namespace mech {

class Clock {
 public:
  // Local now: the pinned moment when pinned, else the system time in the current zone.
  static DateTime Now();
  // Pins the clock; it stands still until moved or released.
  static void SetNow(DateTime localNow);
  // Moves a pinned clock by the given seconds (negative goes back). An unpinned clock is first
  // pinned at the system's present moment.
  static void Advance(double seconds);
  // Releases the pin: Now() follows the system again.
  static void UseSystem();
  static bool IsPinned();
};

}  // namespace mech
