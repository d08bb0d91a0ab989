#include "rewards/reward_remaining_time.h"

#include <tuple>

#include "menu/main_menu_controller.h"
#include "platform/core/binding_json.h"
#include "rewards/time_management.h"

namespace mech {
namespace {
struct Parts {
  int h = 0, m = 0, s = 0;
};
Parts Measured() {
  TimeManagement* t = TimeManagement::instance.get();
  if (!t) return {};
  return {t->bonusTimeDifference.Hours(), t->bonusTimeDifference.Minutes(), t->bonusTimeDifference.Seconds()};
}
}  // namespace

void RewardRemainingTime::Bind(TypeBinder<RewardRemainingTime>& b) {
  b.ReadOnly("TotalHours", [](RewardRemainingTime& r) { return r.TotalHours; })
      .ReadOnly("TotalMinutes", [](RewardRemainingTime& r) { return r.TotalMinutes; })
      .ReadOnly("TotalSeconds", [](RewardRemainingTime& r) { return r.TotalSeconds; })
      .ReadOnly("label", [](RewardRemainingTime& r) { return r.Label(); })
      .Op("ResetTime", &RewardRemainingTime::ResetTime);
}

std::string RewardRemainingTime::Label() const {
  return std::to_string(TotalHours) + ":" + std::to_string(TotalMinutes) + ":" + std::to_string(TotalSeconds);
}

void RewardRemainingTime::Start() {
  // Found once: the menu's controller lives as long as the menu scene this badge belongs to.
  menu_ = Ref<MainMenuController>(MainMenuController::Instance());
  ResetTime();
  Parts p = Measured();
  lastH_ = p.h, lastM_ = p.m, lastS_ = p.s;
}

void RewardRemainingTime::ResetTime() {
  Parts p = Measured();
  currentHours = p.h;
  currentMinutes = p.m;
  TotalSeconds = 60 - p.s;
  currentSeconds = p.s - 1;
  TotalHours = 23 - p.h;
  TotalMinutes = 59 - p.m;
  Log::Info("ResetTime is done");
}

void RewardRemainingTime::Update() {
  Parts p = Measured();
  if (currentHours < p.h) {
    TotalHours--;
    currentHours = p.h;
  }
  if (currentMinutes < p.m) {
    TotalMinutes--;
    currentMinutes = p.m;
  }
  if (currentSeconds < p.s) {
    TotalSeconds--;
    currentSeconds = p.s;
  }
  // The measured time also goes back when a bonus is taken while the badge shows (or the clock is
  // set back); the counting above only goes down, so start again from the new components.
  bool wentBack = std::tie(p.h, p.m, p.s) < std::tie(lastH_, lastM_, lastS_);
  if (p.s < currentSeconds || wentBack) {
    Log::Info("Reset is ready");
    ResetTime();
  }
  lastH_ = p.h, lastM_ = p.m, lastS_ = p.s;
  if (TimeManagement* t = TimeManagement::instance.get()) t->GetTheTimeDifference();
  MainMenuModel* model = menu_ ? menu_->mainMenuModel.get() : nullptr;
  Text* label = model ? model->currentTimerText.get() : nullptr;
  if (!label) return;
  // The words change once a second; the badge in use changes when a bonus is taken.
  Written now{label, TotalHours, TotalMinutes, TotalSeconds};
  if (now == written_ && label->text == writtenText_) return;
  written_ = now;
  writtenText_ = Label();
  label->text = writtenText_;
}

}  // namespace mech
