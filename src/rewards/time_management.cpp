#include "rewards/time_management.h"

#include "foundation/constants.h"
#include "platform/core/binding_json.h"
#include "platform/store/clock.h"
#include "platform/store/prefs.h"
#include "rewards/stored_moment.h"

namespace mech {

void TimeManagement::Bind(TypeBinder<TimeManagement>& b) {
  b.ReadOnly("currentDate", [](TimeManagement& t) { return FormatIso(t.currentDate); })
      .ReadOnly("bonusTimeDifference", [](TimeManagement& t) { return t.bonusTimeDifference.TotalSeconds(); })
      .ReadOnly("bonusDays", [](TimeManagement& t) { return t.bonusTimeDifference.Days(); })
      .Op("GetTheTimeDifference", &TimeManagement::GetTheTimeDifference);
}

void TimeManagement::Awake() {
  if (!instance) {
    instance = Ref<TimeManagement>(this);
    Engine::Get().DontDestroyOnLoad(gameObject());
  } else if (instance.get() != this) {
    // The survivor measures too: what the menu shows as it opens reads the survivor, whose last
    // measurement may be from before the level just played.
    instance->GetTheTimeDifference();
    Engine::Get().Destroy(&gameObject());
  }
  GetTheTimeDifference();
}

void TimeManagement::GetTheTimeDifference() {
  currentDate = Clock::Now();
  DateTime last = currentDate;
  // A bonus is stamped with the moment it was taken, so a stamp ahead of now only comes from a
  // clock set back; more than a day ahead is not a stamp of ours.
  // The countdown measures every frame; the store is asked again only after something was written.
  if (uint64_t revision = Prefs::Revision(); revision != readAt_) {
    readAt_ = revision;
    lastTimePresent_ = Prefs::HasKey(Constants::DAILY_BONUS_LAST_TIME);
    lastTimeText_ = lastTimePresent_ ? Prefs::GetString(Constants::DAILY_BONUS_LAST_TIME) : std::string();
    dontShowAgain_ = Constants::GetDailyBonusDontShowAgain();
  }
  StoredMoment stored = JudgeStoredMoment(lastTimePresent_, lastTimeText_, currentDate, TimeSpan::FromDays(1));
  if (stored.value) {
    last = *stored.value;
  } else if (stored.present) {
    // Read as absent, and stamped anew so the wait for the next bonus runs again from now
    // instead of standing still or paying out at every start.
    Log::Error("TimeManagement: the time of the last daily bonus \"" + stored.text +
               "\" cannot be read; the wait for the next bonus starts again now");
    Constants::SetDailyBonusLastTime(ToDateStampText(currentDate));
  }
  bonusTimeDifference = currentDate - last;
  if (bonusTimeDifference.Days() > 0 && dontShowAgain_ != 1) Constants::SetDailyBonusDontShowAgain(1);
}

}  // namespace mech
