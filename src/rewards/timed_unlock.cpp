/*
 * Stores the end of the wait as an absolute moment and works out the time left from it and the
 * clock. Enabling checks the unlock flag first, then reads or writes the stamp, then starts the
 * coroutine. When the time has run out, the coroutine stores the flag and calls EndTimer, where
 * later enables go directly.
 */
#include "rewards/timed_unlock.h"

#include <cstdio>

#include "platform/core/binding_json.h"
#include "platform/store/clock.h"
#include "platform/store/prefs.h"
#include "rewards/stored_moment.h"

namespace mech {

void TimedUnlock::Bind(TypeBinder<TimedUnlock>& b) {
  b.Field("timePrefString", &TimedUnlock::timePrefString)
      .Field("unlockPrefString", &TimedUnlock::unlockPrefString)
      .Field("minutesToUnlock", &TimedUnlock::minutesToUnlock)
      .Field("timerTextComponent", &TimedUnlock::timerTextComponent)
      .Field("normalButton", &TimedUnlock::normalButton)
      .ReadOnly("dateTime", [](TimedUnlock& t) { return FormatIso(t.dateTime); })
      .ReadOnly("timeSpan", [](TimedUnlock& t) { return t.timeSpan.TotalSeconds(); })
      .Op("EndTimer", &TimedUnlock::EndTimer);
}

std::string TimedUnlock::LabelFor(TimeSpan left) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", left.Hours(), left.Minutes(), left.Seconds());
  return std::string("UNLOCKS IN\n") + buf;
}

void TimedUnlock::OnEnable() {
  if (Prefs::GetInt(unlockPrefString, 0) == 1) {
    EndTimer();
    return;
  }
  DateTime now = Clock::Now();
  // Only the first showing writes a stamp: with 10 minutes to wait, opening at 12:00 stores 12:10,
  // and reopening at 12:07 finds it and shows 00:03:00.
  if (!Prefs::HasKey(timePrefString))
    Prefs::SetString(timePrefString, ToDateStampText(now.AddMinutes(minutesToUnlock)));
  // Stamped with now plus the wait, so a readable stamp lies at most the wait (and a day of clock
  // changes) ahead.
  StoredMoment stored =
      ReadStoredMoment(timePrefString, now, TimeSpan(TimeSpan::FromMinutes(minutesToUnlock).Ticks() + kTicksPerDay));
  if (!stored.value) {
    Log::Error("TimedUnlock: the unlock time \"" + stored.text + "\" under \"" + timePrefString +
               "\" cannot be read; the wait starts again now");
    stored.value = now.AddMinutes(minutesToUnlock);
    Prefs::SetString(timePrefString, ToDateStampText(*stored.value));
  }
  dateTime = *stored.value;
  // The coroutine uses this before its first wait, so it has to be set before the sequence starts.
  timeSpan = dateTime - now;
  StartSequence(Countdown());
}

Sequence TimedUnlock::Countdown() {
  for (;;) {
    if (normalButton) normalButton->interactable = false;
    // With exactly zero left neither test holds, so the label shows 00:00:00 and a later pass
    // unlocks.
    if (timeSpan.Minutes() < 0 || timeSpan.Seconds() < 0) {
      Prefs::SetInt(unlockPrefString, 1);
      EndTimer();
      co_return;
    }
    Log::Info("TIME SPAN " + std::to_string(timeSpan.Minutes()));
    if (timerTextComponent) timerTextComponent->text = LabelFor(timeSpan);
    co_await WaitRealSeconds{1.0f};
    // Taken from the clock again rather than lowered by one, so late wake-ups do not add up.
    timeSpan = dateTime - Clock::Now();
  }
}

// Does not store the unlock flag; the coroutine does that before calling here.
void TimedUnlock::EndTimer() {
  if (normalButton) normalButton->interactable = true;
  gameObject().SetActive(false);
}

}  // namespace mech
