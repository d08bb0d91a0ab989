#pragma once
// The real main menu on a fresh in-memory store with the wall clock pinned, so that days pass at
// a command. A relaunch is a new run of the game: the surviving time keeper goes with it.
#include "menu/menu_fixture.h"
#include "platform/input/input.h"
#include "platform/services/local_notifications.h"
#include "platform/store/clock.h"
#include "rewards/coin_animation_manager.h"
#include "rewards/daily_bonus.h"
#include "rewards/reward_remaining_time.h"
#include "rewards/time_management.h"
#include "rewards/timed_unlock.h"

namespace mech::test {

class RewardsTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    Prefs::UseMemory();  // a fresh install, the calendar included
    Returning();
    At("2026-12-22T20:00:00");
  }
  void TearDown() override {
    Clock::UseSystem();
    MenuTest::TearDown();
  }
  static void At(const std::string& iso) { Clock::SetNow(*ParseIso(iso)); }
  void NewRun() {
    if (TimeManagement* t = TimeManagement::instance.get()) engine.DestroyImmediate(&t->gameObject());
    Relaunch();
  }
  DailyBonus& bonus() { return *engine.FindObjectOfType<DailyBonus>(); }
  bool PanelShown() { return Shown(model().DailyRewardPanel); }
  // A menu start and the moment the calendar has decided.
  void StartAndDecide() {
    Start();
    Seconds(1.2);
  }
  void NewRunAndDecide() {
    NewRun();
    Seconds(1.2);
  }
  void Claim(int day) {
    Button* b = bonus().dailyBonuses.at(static_cast<size_t>(day)).bonusButton.get();
    ASSERT_TRUE(b && b->interactable) << "day " << day + 1 << " is not on offer";
    b->onClick.Invoke();
    Frames(1);
  }
  static std::string Stamp(const std::string& iso) { return ToDateStampText(*ParseIso(iso)); }
};

}  // namespace mech::test
