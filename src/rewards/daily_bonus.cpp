#include "rewards/daily_bonus.h"

#include "foundation/constants.h"
#include "foundation/pref_keys.h"
#include "menu/main_menu_controller.h"
#include "platform/core/binding_json.h"
#include "platform/store/clock.h"
#include "platform/store/prefs.h"
#include "platform/tween/tweens.h"
#include "rewards/time_management.h"

namespace mech {

const char* BonusTypeName(BonusType t) { return EnumName(t); }

void DailyBonus::Bind(TypeBinder<DailyBonus>& b) {
  b.Field("dailyBonusUIObject", &DailyBonus::dailyBonusUIObject)
      .Field("dailyBonuses", &DailyBonus::dailyBonuses)
      .Field("currentBonus", &DailyBonus::currentBonus)
      .Op("GiveBonus", &DailyBonus::GiveBonus)
      .Op("ResetDailyBonus", &DailyBonus::ResetDailyBonus);
}

void DailyBonus::Start() { StartSequence(Decide()); }

Sequence DailyBonus::Decide() {
  co_await WaitSeconds{kDecideAfterSeconds};
  if (Constants::GetDailyBonusDontShowAgain() != 1) co_return;
  if (!Prefs::HasKey(Constants::DAILY_BONUS_LAST_TIME)) {
    currentBonus = 0;
    co_await ShowPanel();
    co_return;
  }
  TimeManagement* time = TimeManagement::instance.get();
  if (!time) co_return;
  // Measured now, at the moment of the decision: the surviving instance may not have measured
  // since the menu was last left (its countdown only runs while the title shows).
  time->GetTheTimeDifference();
  int64_t days = time->bonusTimeDifference.Days();
  if (days == 1) {
    currentBonus = Constants::GetDailyBonusNumber();
    co_await ShowPanel();
  } else if (days >= 2) {
    ResetDailyBonus();
  }
}

void DailyBonus::ResetDailyBonus() {
  Constants::SetDailyBonusNumber(0);
  Prefs::DeleteKey(Constants::DAILY_BONUS_LAST_TIME);
  StartSequence(Decide());
}

namespace {
Ref<GameObject> ConsentDialog() {
  MainMenuController* menu = MainMenuController::Instance();
  const MainMenuModel* m = menu ? menu->mainMenuModel.get() : nullptr;
  return m ? m->UIConsent : Ref<GameObject>();
}
}  // namespace

Sequence DailyBonus::ShowPanel() {
  co_await NextFrame{};
  // The consent question comes first: a panel opened beneath it would show through around it and
  // take the player's first tap for a day they never saw.
  consentDialog_ = ConsentDialog();
  co_await WaitWhile{[this] { return consentDialog_ && consentDialog_->activeInHierarchy(); }};
  // A stored day beyond the calendar (a shorter calendar than the one it was taken from) offers
  // nothing rather than a day that has no button.
  if (currentBonus < 0 || currentBonus >= static_cast<int>(dailyBonuses.size())) {
    Log::Error("DailyBonus: day " + std::to_string(currentBonus + 1) + " is not in the calendar of " +
               std::to_string(dailyBonuses.size()) + " days; nothing is offered");
    co_return;
  }
  if (dailyBonusUIObject) dailyBonusUIObject->SetActive(true);
  ArrangeButtons();
}

void DailyBonus::ArrangeButtons() {
  if (tinted_.size() != dailyBonuses.size()) {
    tinted_.assign(dailyBonuses.size(), {});
    for (size_t i = 0; i < dailyBonuses.size(); i++) {
      Button* button = dailyBonuses[i].bonusButton.get();
      if (!button) continue;
      for (Image* image : button->gameObject().GetComponentsInChildren<Image>(true))
        tinted_[i].push_back({Ref<Image>(image), image->color});
    }
  }
  for (size_t i = 0; i < dailyBonuses.size(); i++) {
    Button* button = dailyBonuses[i].bonusButton.get();
    if (!button) continue;
    bool offered = static_cast<int>(i) == currentBonus;
    button->interactable = offered;
    Color tint = offered ? Color(1, 1, 1, 1) : Color(1, 1, 1, kOtherDaysAlpha);
    for (const Tinted& t : tinted_[i])
      if (t.image) t.image->color = t.base * tint;
    // The panel can open again in one visit (the calendar restarted): one pulse, from rest.
    Transform& t = button->transform();
    Tween::Kill(&t);
    t.SetLocalScale(Vec3(1.0f));
    if (offered) Tween::Scale(t, Vec3(kPulseScale), kPulseSeconds).SetLoops(-1, LoopType::Yoyo);
  }
}

void DailyBonus::GiveBonus(int bonusID) {
  MainMenuController* menu = MainMenuController::Instance();
  if (menu) menu->PlayClick();
  if (bonusID < 0 || bonusID >= static_cast<int>(dailyBonuses.size())) {
    Log::Error("DailyBonus: there is no day " + std::to_string(bonusID + 1) + " to give");
    return;
  }
  Bonus& bonus = dailyBonuses[static_cast<size_t>(bonusID)];
  switch (bonus.bonusType) {
    case BonusType::UnlockEverything:
      if (menu) menu->SetUnlockEverything();
      break;
    case BonusType::Coins:
      Prefs::SetInt(keys::kCoins, Prefs::GetInt(keys::kCoins, keys::kCoinsAbsent) + bonus.integer);
      break;
    case BonusType::Car:
      break;
  }
  if (bonus.bonusButton) bonus.bonusButton->interactable = false;
  Constants::SetDailyBonusDontShowAgain(0);
  Constants::SetDailyBonusLastTime(ToDateStampText(Clock::Now()));
  if (bonusID + 1 < static_cast<int>(dailyBonuses.size()))
    Constants::SetDailyBonusNumber(bonusID + 1);
  else
    Prefs::DeleteKey(Constants::DAILY_BONUS_LAST_TIME);
  if (dailyBonusUIObject) dailyBonusUIObject->SetActive(false);
  if (menu) menu->RewardTimerImageSetting();
}

}  // namespace mech
