// The daily bonus calendar against the clock: when a day is offered, the reset after a missed
// day, the end of the calendar, and unreadable stored times.
#include "ads/consent_script.h"
#include "rewards_fixture.h"

namespace mech::test {

// The panel is still closed at 0.9 s and open at 1.2 s. Only the offered day can be pressed; the
// others are drawn at kOtherDaysAlpha.
TEST_F(RewardsTest, FirstStartOffersDayOneAboutASecondInAndPaysItsCoins) {
  Start();
  Seconds(0.9);
  EXPECT_FALSE(PanelShown());
  Seconds(0.3);
  ASSERT_TRUE(PanelShown());
  EXPECT_EQ(bonus().currentBonus, 0);
  for (size_t i = 0; i < bonus().dailyBonuses.size(); i++) {
    Button& b = *bonus().dailyBonuses[i].bonusButton;
    EXPECT_EQ(b.interactable, i == 0) << "day " << i + 1;
    auto* image = b.GetComponent<Image>();
    EXPECT_NEAR(image->color.a, i == 0 ? 1.0f : DailyBonus::kOtherDaysAlpha, 1e-4f) << "day " << i + 1;
  }
  Seconds(0.5);
  EXPECT_GT(bonus().dailyBonuses[0].bonusButton->transform().localScale().x, 1.01f) << "the offered day pulses";
  Claim(0);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(Prefs::GetInt(keys::kCoins, 0), 200);
  // The stored number is the index of the next day to offer, so 1 means day 2.
  EXPECT_EQ(Constants::GetDailyBonusNumber(), 1);
  EXPECT_EQ(Constants::GetDailyBonusDontShowAgain(), 0);
  EXPECT_EQ(Constants::GetDailyBonusLastTime(), Stamp("2026-12-22T20:00:00"));
  EXPECT_TRUE(Shown(model().UIMainMenu)) << "the title comes back once the bonus is taken";
}

// Whole 24-hour periods since the last claim decide the outcome, not calendar dates. None means
// wait, one offers the next day, two or more start over. 2026-12-24T19:59:59 is 47 h 59 min 59 s
// after the claim, which is still one whole period, while a second later it is two.
TEST_F(RewardsTest, WhenTheNextDayIsOfferedAfterABonusTakenAtEightInTheEvening) {
  struct Case {
    std::string nextStart;
    bool offered;
    int offeredDay;  // index, when offered
    int numberAfter;
    bool lastTimeKept;
  };
  const std::vector<Case> cases = {
      {"2026-12-23T19:59:00", false, 0, 1, true},  // 23 h 59 min: not yet
      {"2026-12-23T20:00:00", true, 1, 1, true},   // one whole day
      {"2026-12-24T19:59:59", true, 1, 1, true},   // still within the second day
      {"2026-12-24T20:00:00", true, 0, 0, false},  // two days: back to day 1
      {"2026-12-30T08:00:00", true, 0, 0, false},  // a week away: back to day 1
      {"2026-12-22T10:00:00", false, 0, 1, true},  // the clock set back: nothing, nothing reset
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nextStart);
    // Each row starts from an empty store, then claims day 1 at 20:00 before moving the clock.
    Prefs::UseMemory();
    Returning();
    At("2026-12-22T20:00:00");
    NewRunAndDecide();
    Claim(0);
    At(c.nextStart);
    NewRunAndDecide();
    Seconds(1.1);  // a reset decides again a second later
    EXPECT_EQ(PanelShown(), c.offered);
    if (c.offered) EXPECT_EQ(bonus().currentBonus, c.offeredDay);
    EXPECT_EQ(Constants::GetDailyBonusNumber(), c.numberAfter);
    // A reset removes the stored time as well as setting the number back to 0.
    EXPECT_EQ(Prefs::HasKey(Constants::DAILY_BONUS_LAST_TIME), c.lastTimeKept);
  }
}

TEST_F(RewardsTest, TheLastDayUnlocksEverythingDeletesTheTimeAndTheCalendarEnds) {
  size_t days = 0;
  StartAndDecide();
  days = bonus().dailyBonuses.size();
  ASSERT_EQ(bonus().dailyBonuses.back().bonusType, BonusType::UnlockEverything);
  const int last = static_cast<int>(days) - 1;
  // Jumps straight to the last day instead of claiming all those before it. The stored time lies
  // 25 hours before the fixture's clock, so one whole day has passed and the bonus is due.
  Constants::SetDailyBonusNumber(last);
  Constants::SetDailyBonusDontShowAgain(1);
  Constants::SetDailyBonusLastTime(Stamp("2026-12-21T19:00:00"));
  NewRunAndDecide();
  ASSERT_TRUE(PanelShown());
  ASSERT_EQ(bonus().currentBonus, last);
  Claim(last);
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(Prefs::HasKey(Constants::DAILY_BONUS_LAST_TIME));
  EXPECT_EQ(Constants::GetDailyBonusNumber(), last) << "the number stays at the last day";
  EXPECT_EQ(Prefs::GetInt(keys::kRemoveAds, 0), 1);
  for (int form = 0; form < 4; form++)
    for (int skin = 0; skin <= 6; skin++) EXPECT_EQ(Prefs::GetInt(keys::PlayerIndex(form, skin), 0), 1);
  // One day, two days and more than a month later: neither the usual next day nor the reset after
  // a missed day may start the calendar again.
  for (const char* later : {"2026-12-23T20:00:00", "2026-12-24T21:00:00", "2027-02-01T09:00:00"}) {
    At(later);
    NewRunAndDecide();
    EXPECT_FALSE(PanelShown()) << later;
  }
}

// Besides text that is no time at all, the list holds a well-formed time months in the future,
// which is treated the same way. Each value is tried with the flag both at 0 and at 1, since the
// outcome must not depend on it.
TEST_F(RewardsTest, AnUnreadableStoredTimeNeitherPaysEveryStartNorHoldsTheWaitForGood) {
  const std::vector<std::string> stored = {"not a time", "", "12345", "-99999999999999999999",
                                           Stamp("2027-03-01T12:00:00") /* months ahead */};
  for (const std::string& text : stored) {
    SCOPED_TRACE("stored \"" + text + "\"");
    for (int flag : {0, 1}) {
      Prefs::UseMemory();
      Returning();
      At("2026-12-22T20:00:00");
      Constants::SetDailyBonusNumber(3);
      Constants::SetDailyBonusDontShowAgain(flag);
      Constants::SetDailyBonusLastTime(text);
      Log::Clear();
      NewRunAndDecide();
      EXPECT_FALSE(PanelShown()) << "flag " << flag;
      EXPECT_TRUE(Log::Contains("cannot be read")) << "flag " << flag;
      // The bad value is replaced by the present time, so the wait starts from now: nothing is
      // paid on this start, and the bonus comes due a day later.
      EXPECT_EQ(Constants::GetDailyBonusLastTime(), Stamp("2026-12-22T20:00:00"));
      EXPECT_EQ(Constants::GetDailyBonusNumber(), 3) << "nothing reset";
      At("2026-12-23T20:00:01");
      NewRunAndDecide();
      ASSERT_TRUE(PanelShown()) << "flag " << flag << ": a day after, the wait is over";
      // Day 4, the one that was due before the stored time went bad, is offered; the calendar has
      // not moved.
      EXPECT_EQ(bonus().currentBonus, 3);
    }
  }
}

// A stored time 12 hours ahead of the clock is kept and not reported, unlike the one months ahead
// in the test above. Replacing it would shift the wait each time the clock is set back a little.
TEST_F(RewardsTest, ClockSetBackHoursKeepsTheStoredTimeAsItIs) {
  StartAndDecide();
  Claim(0);
  std::string taken = Constants::GetDailyBonusLastTime();
  At("2026-12-22T08:00:00");
  Log::Clear();
  NewRunAndDecide();
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(Constants::GetDailyBonusLastTime(), taken);
  EXPECT_FALSE(Log::Contains("cannot be read"));
}

// Loading the menu again brings in another TimeManagement. Two frames later the first must still
// be the shared instance and the only one left.
TEST_F(RewardsTest, TheTimeKeeperSurvivesMenuLoadsAndItsCopiesGo) {
  StartAndDecide();
  TimeManagement* first = TimeManagement::instance.get();
  ASSERT_NE(first, nullptr);
  Relaunch();
  Frames(2);
  EXPECT_EQ(TimeManagement::instance.get(), first);
  EXPECT_EQ(engine.FindObjectsOfType<TimeManagement>(true).size(), 1u);
}

TEST_F(RewardsTest, APanelShownAgainPulsesTheOfferedDayOnce) {
  StartAndDecide();
  ASSERT_TRUE(PanelShown());
  bonus().ResetDailyBonus();  // decides again while the panel shows
  // The new decision comes about a second after the reset, so 1.2 s covers it.
  Seconds(1.2);
  ASSERT_TRUE(PanelShown());
  Transform& offered = bonus().dailyBonuses[0].bonusButton->transform();
  // Kill returns how many tweens it stopped, which makes it a way to count them. A second showing
  // that added its own pulse would give 2 here.
  EXPECT_EQ(Tween::Kill(&offered), 1) << "one pulse on the offered day, not one per showing";
  EXPECT_EQ(Tween::Kill(&bonus().dailyBonuses[1].bonusButton->transform()), 0);
}

TEST_F(RewardsTest, OnAFreshInstallTheBonusWaitsForTheConsentAnswer) {
  struct Case {
    const char* answer;
    bool yes;
  } cases[] = {{"yes", true}, {"no", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Unlike the other tests, this one does not call Returning(), so the consent question is still
    // open.
    Prefs::UseMemory();  // nothing answered, no bonus taken
    NewRun();
    Seconds(3.0);
    ASSERT_TRUE(Shown(model().UIConsent));
    EXPECT_FALSE(PanelShown()) << "no panel beneath the consent question";
    auto* consent = engine.FindObjectOfType<ConsentScript>();
    ASSERT_NE(consent, nullptr);
    // Either answer releases the bonus; what matters is that the question has been answered.
    c.yes ? consent->Yes() : consent->No();
    Frames(2);
    EXPECT_TRUE(PanelShown()) << "the bonus is offered once the question is answered";
    EXPECT_EQ(bonus().currentBonus, 0);
  }
}

}  // namespace mech::test
