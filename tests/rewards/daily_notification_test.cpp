// The daily reminder: each start replaces the pending reminder with one a day later, and clears
// the retired id.
#include "rewards/daily_notification.h"

#include "rewards_fixture.h"

namespace mech::test {

TEST_F(RewardsTest, EachStartMovesTheReminderToItsDelayFromNow) {
  // A leftover under id 2, scheduled before the start and never shown. The single entry expected
  // below proves that the start removes it and does not just add its own.
  NotificationParams old;
  old.id = 2;
  old.title = "old";
  old.message = "an older reminder";
  old.delaySeconds = 60;
  LocalNotifications::Schedule(old);
  At("2026-12-24T18:00:00");
  Start();
  Frames(2);
  EXPECT_TRUE(Log::Contains("Notification: Daily Notification Canceled."));
  EXPECT_TRUE(Log::Contains("Notification: Scheduled Success."));
  auto pending = LocalNotifications::Pending();
  ASSERT_EQ(pending.size(), 1u) << "id 2 is cancelled at start";
  // p refers into pending, so it must not be read after pending is assigned again further down.
  const NotificationParams& p = pending[0].params;
  EXPECT_EQ(p.id, 1234);
  EXPECT_EQ(pending[0].due, ParseIso("2026-12-25T18:00:00"));
  EXPECT_EQ(p.title, "Mechshift");
  EXPECT_FALSE(p.message.empty());
  EXPECT_EQ(p.tickerText, p.message);
  EXPECT_EQ(p.vibrationPatternMs, std::vector<int>(6, 500));
  EXPECT_EQ(p.importance, NotificationImportance::Max);
  EXPECT_EQ(p.callbackData, "notification created at 2026-12-24 18:00:00");

  // The new run comes nine hours before the first reminder is due. One pending entry, now due on
  // the 26th at 09:00, shows that the old one was replaced.
  At("2026-12-25T09:00:00");
  NewRun();
  Frames(2);
  pending = LocalNotifications::Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].due, ParseIso("2026-12-26T09:00:00"));
}

TEST_F(RewardsTest, AReminderOfNoHoursIsDueAtOnceAndABadDelayIsLoggedNotThrown) {
  Start();
  DailyNotification& reminder = *engine.FindObjectOfType<DailyNotification>();
  reminder.Hours = 0;
  reminder.ScheduleCustom();
  ASSERT_EQ(LocalNotifications::Pending().size(), 1u);
  EXPECT_EQ(LocalNotifications::Pending()[0].due, Clock::Now());
  // The call with 0 hours may log a success of its own, which would spoil the check that the call
  // with -3 logs none.
  Log::Clear();
  reminder.Hours = -3;
  reminder.ScheduleCustom();
  EXPECT_TRUE(Log::Contains("Notification: Exception in Creating..."));
  EXPECT_FALSE(Log::Contains("Notification: Scheduled Success."));
}

}  // namespace mech::test
