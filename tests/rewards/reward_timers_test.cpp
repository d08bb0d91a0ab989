// The next-bonus countdown on the badge and the timed unlock, against the clock.
#include "rewards_fixture.h"

namespace mech::test {
namespace {
std::string BadgeText(MainMenuModel& m) { return m.currentTimerText ? m.currentTimerText->text : std::string(); }
}  // namespace

TEST_F(RewardsTest, BadgeCountsDownToTheNextBonus) {
  Constants::SetDailyBonusNumber(1);
  Constants::SetDailyBonusDontShowAgain(0);
  Constants::SetDailyBonusLastTime(Stamp("2026-12-22T18:39:30"));  // 1 h 20 min 30 s ago
  Start();
  Seconds(3.2);
  ASSERT_TRUE(Shown(model().UIMainMenu));
  ASSERT_TRUE(Shown(Ref<GameObject>(&model().DailyRewardTimerImage[1]->gameObject())));
  ASSERT_EQ(model().currentTimerText.get(), model().DailyRewardTimerText[1].get());
  EXPECT_EQ(BadgeText(model()), "22:39:29");
  // A second a frame: the label runs one frame behind the clock, and the frame on which the
  // minute wraps reads 60 seconds.
  for (int k = 1; k <= 32; k++) {
    Clock::Advance(1);
    Frames(1);
    std::string want = k <= 30 ? "22:39:" + std::to_string(30 - k) : k == 31 ? "22:38:60" : "22:38:59";
    ASSERT_EQ(BadgeText(model()), want) << "second " << k;
  }
  // Five seconds in one frame lower the seconds by one only (one per frame seen), until the
  // minute's reset.
  Clock::Advance(5);
  Frames(2);
  EXPECT_EQ(BadgeText(model()), "22:38:57");
}

// Back in the menu after a level in the same run: the surviving time keeper is measured again.
TEST_F(RewardsTest, BadgeReadsTheTimeLeftWhenTheMenuOpensAgainInTheSameRun) {
  StartAndDecide();
  Claim(0);
  Seconds(1.0);
  Clock::Advance(4830);  // 1 h 20 min 30 s later
  Relaunch();
  Seconds(3.2);
  ASSERT_TRUE(Shown(model().UIMainMenu));
  EXPECT_EQ(BadgeText(model()), "22:39:29");
}

TEST_F(RewardsTest, BadgeStartsAgainFromAFullDayWhenABonusIsTakenWhileItShows) {
  Constants::SetDailyBonusNumber(1);
  Constants::SetDailyBonusDontShowAgain(1);
  Constants::SetDailyBonusLastTime(Stamp("2026-12-21T18:00:00"));
  Start();
  Seconds(1.2);
  ASSERT_TRUE(PanelShown());
  Claim(1);
  Frames(3);
  EXPECT_EQ(model().currentTimerText.get(), model().DailyRewardTimerText[2].get());
  EXPECT_EQ(BadgeText(model()), "23:59:59");
}

TEST_F(RewardsTest, TimedUnlockCountsItsWaitAcrossRestartsAndThenUnlocksForGood) {
  Constants::SetDailyBonusDontShowAgain(0);  // no bonus window over the title
  Constants::SetDailyBonusLastTime(Stamp("2026-12-22T19:00:00"));
  Start();
  Seconds(3.2);
  TimedUnlock* lock = engine.FindObjectOfType<TimedUnlock>();
  ASSERT_NE(lock, nullptr);
  ASSERT_EQ(lock->minutesToUnlock, 10);
  Text& label = *lock->timerTextComponent;
  Button& gift = *lock->normalButton;
  EXPECT_EQ(label.text, "UNLOCKS IN\n00:10:00");
  EXPECT_FALSE(gift.interactable);
  Clock::Advance(1);
  Seconds(1.0);
  EXPECT_EQ(label.text, "UNLOCKS IN\n00:09:59");

  At("2026-12-22T20:03:00");
  NewRun();
  Seconds(3.2);
  lock = engine.FindObjectOfType<TimedUnlock>();
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(lock->timerTextComponent->text, "UNLOCKS IN\n00:07:00") << "the wait went on while the game was closed";
  EXPECT_FALSE(lock->normalButton->interactable);

  At("2026-12-22T20:10:00");
  Seconds(1.1);
  EXPECT_EQ(lock->timerTextComponent->text, "UNLOCKS IN\n00:00:00");
  Clock::Advance(1);
  Seconds(1.1);
  EXPECT_FALSE(lock->gameObject().activeSelf());
  EXPECT_TRUE(lock->normalButton->interactable);
  EXPECT_EQ(Prefs::GetInt(lock->unlockPrefString, 0), 1);

  At("2026-12-22T08:00:00");  // even with the clock set back, unlocked stays unlocked
  NewRun();
  Seconds(3.2);
  Button* again = engine.Find("MainMenu/UIMainMenu/FreeGiftButton")->GetComponent<Button>();
  EXPECT_TRUE(again->interactable);
  EXPECT_FALSE(engine.Find("MainMenu/UIMainMenu/FreeGiftButton/TimedUnlock")->activeSelf());
}

TEST_F(RewardsTest, TimedUnlockLabelsTheTimeLeft) {
  struct Case {
    double seconds;
    std::string label;
  };
  const std::vector<Case> cases = {{600, "UNLOCKS IN\n00:10:00"},
                                   {599.4, "UNLOCKS IN\n00:09:59"},
                                   {3723, "UNLOCKS IN\n01:02:03"},
                                   {-0.5, "UNLOCKS IN\n00:00:00"},
                                   {90000, "UNLOCKS IN\n01:00:00"}};
  for (const Case& c : cases) EXPECT_EQ(TimedUnlock::LabelFor(TimeSpan::FromSeconds(c.seconds)), c.label) << c.seconds;
}

}  // namespace mech::test
