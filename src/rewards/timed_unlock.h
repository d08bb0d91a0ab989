#pragma once
// An overlay that keeps a menu button unusable for a number of minutes after the overlay is first
// shown on this device, counts the wait down on its label, then unlocks the button for good. The
// wait is a stored moment, so leaving the menu or closing the game does not pause it.
#include <string>

#include "foundation/pref_keys.h"
#include "platform/core/runtime.h"
#include "platform/store/date_time.h"
#include "platform/ui/ui.h"

namespace mech {

class TimedUnlock : public Behaviour {
  MECH_COMPONENT(TimedUnlock, Behaviour)

 public:
  std::string timePrefString = keys::kTimedUnlockDefault;
  std::string unlockPrefString = keys::kUnlockStatusDefault;
  int minutesToUnlock = 10;
  Ref<Text> timerTextComponent;
  Ref<Button> normalButton;
  DateTime dateTime;
  TimeSpan timeSpan;

  // The label for a time left: "UNLOCKS IN" over hours, minutes and seconds of two digits.
  static std::string LabelFor(TimeSpan left);
  void EndTimer();

  TimedUnlock() { SetThinks(false); }
  void OnEnable() override;
  static void Bind(TypeBinder<TimedUnlock>& b);

 private:
  Sequence Countdown();
};

}  // namespace mech
