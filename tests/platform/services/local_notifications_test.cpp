// The local-notification service: scheduling, cancelling, the stored schedule across a restart,
// and delivery when due, both through the pump and on its own.
#include "platform/services/local_notifications.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "platform/core/runtime.h"
#include "platform/store/clock.h"
#include "platform/store/prefs.h"

namespace mech {
namespace {

// Gives each test an empty in-memory store, a clock set to 18:00 and a presenter that stands in
// for the desktop. Tests move time with Clock::Advance instead of waiting.
class LocalNotificationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    Prefs::UseMemory();
    Clock::SetNow(*ParseIso("2026-12-24T18:00:00"));
    // Records the note before answering, so shown also holds notes the desktop refused. The lambda
    // captures this fixture, which is why TearDown must remove it before the fixture is destroyed.
    LocalNotifications::SetPresenter([this](const NotificationParams& p) {
      shown.push_back(p);
      return DeliveryResult{desktopAnswers, desktopAnswers ? "" : "nobody listening"};
    });
  }
  void TearDown() override {
    LocalNotifications::SetPresenter({});
    Clock::UseSystem();
    Prefs::Close();
    Log::SetEcho(true);
  }
  static NotificationParams Note(int id, double delay, std::string title = "Mechshift") {
    NotificationParams p;
    p.id = id;
    p.delaySeconds = delay;
    p.title = std::move(title);
    p.message = "message " + std::to_string(id);
    return p;
  }
  // Keeps the order of Pending(), which the first test expects to be soonest due first.
  static std::vector<int> PendingIds() {
    std::vector<int> ids;
    for (const auto& n : LocalNotifications::Pending()) ids.push_back(n.params.id);
    return ids;
  }
  std::vector<NotificationParams> shown;
  bool desktopAnswers = true;
};

// Note 1 at 60 s and note 2 at 10 s list as 2, 1. Scheduling 1 again at 5 s moves it to the front
// with a due time of 18:00:05. An unknown id is ignored, and cancelling the last note removes the
// stored key itself instead of leaving an empty list.
TEST_F(LocalNotificationsTest, ScheduleReplacesBySameIdAndCancelRemovesById) {
  LocalNotifications::Schedule(Note(1, 60));
  LocalNotifications::Schedule(Note(2, 10));
  EXPECT_EQ(PendingIds(), (std::vector<int>{2, 1}));
  LocalNotifications::Schedule(Note(1, 5));
  EXPECT_EQ(PendingIds(), (std::vector<int>{1, 2})) << "the same id replaces, it does not add";
  EXPECT_EQ(LocalNotifications::Pending()[0].due, ParseIso("2026-12-24T18:00:05"));
  LocalNotifications::Cancel(2);
  EXPECT_EQ(PendingIds(), (std::vector<int>{1}));
  LocalNotifications::Cancel(99);
  EXPECT_EQ(PendingIds(), (std::vector<int>{1}));
  LocalNotifications::Cancel(1);
  EXPECT_TRUE(PendingIds().empty());
  EXPECT_FALSE(Prefs::HasKey(LocalNotifications::kStoreKey));
}

// A negative, NaN or infinite delay gives no usable due time, and the last note has neither title
// nor message. The list is checked after each throw, so a refused note cannot have been stored
// first.
TEST_F(LocalNotificationsTest, BadParametersAreRefusedAndNothingIsStored) {
  NotificationParams untitled = Note(3, 1);
  untitled.title.clear();
  untitled.message.clear();
  const std::vector<NotificationParams> bad = {Note(1, -1), Note(2, std::numeric_limits<double>::quiet_NaN()),
                                               Note(4, std::numeric_limits<double>::infinity()), untitled};
  for (const auto& p : bad) {
    EXPECT_THROW(LocalNotifications::Schedule(p), NotificationError) << p.id;
    EXPECT_TRUE(PendingIds().empty()) << p.id;
  }
}

TEST_F(LocalNotificationsTest, TheScheduleSurvivesARestartWithEveryParameter) {
  auto dir = std::filesystem::temp_directory_path() / ("mech-notify-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // Replaces the fixture's in-memory store with one on disk; closing and reopening it plays the
  // part of a restart.
  Prefs::Open(dir.string());
  NotificationParams p = Note(1234, 24 * 3600.0, "Mechshift");
  // Quotes and a multi-byte character, so the stored text has to be escaped and read back
  // unchanged.
  p.message = "Your bonus \"waits\" \xE2\x80\x94 come back";
  p.tickerText = p.message;
  p.vibrate = true;
  p.vibrationPatternMs = {500, 500, 500, 500, 500, 500};
  p.lights = true;
  p.lightOnMs = 1000;
  p.lightOffMs = 1000;
  p.lightColor = {1, 0, 0, 1};
  p.smallIcon = "star";
  p.smallIconColor = {0, 0.5f, 0, 1};
  p.importance = NotificationImportance::Max;
  p.largeIcon = "app_icon";
  p.callbackData = "notification created at 2026-12-24 18:00:00";
  LocalNotifications::Schedule(p);
  LocalNotifications::Schedule(Note(7, 30));
  // The single pending note after reopening shows that the cancellation was stored too, not just
  // the schedules.
  LocalNotifications::Cancel(7);
  Prefs::Close();

  Prefs::Open(dir.string());
  auto pending = LocalNotifications::Pending();
  ASSERT_EQ(pending.size(), 1u);
  const NotificationParams& q = pending[0].params;
  // The due time is kept as a point in time: 24 h after 18:00 on the 24th, however late the store
  // is reopened.
  EXPECT_EQ(pending[0].due, ParseIso("2026-12-25T18:00:00"));
  EXPECT_EQ(q.id, 1234);
  EXPECT_EQ(q.title, p.title);
  EXPECT_EQ(q.message, p.message);
  EXPECT_EQ(q.tickerText, p.tickerText);
  EXPECT_EQ(q.vibrationPatternMs, p.vibrationPatternMs);
  EXPECT_EQ(q.lightOnMs, 1000);
  EXPECT_EQ(q.lightColor, p.lightColor);
  EXPECT_EQ(q.smallIconColor, p.smallIconColor);
  EXPECT_EQ(q.importance, NotificationImportance::Max);
  EXPECT_EQ(q.largeIcon, "app_icon");
  EXPECT_EQ(q.callbackData, p.callbackData);
  Prefs::Close();
  std::filesystem::remove_all(dir);
}

TEST_F(LocalNotificationsTest, ADamagedStoredListIsReportedAndTheReadableEntriesKept) {
  LocalNotifications::Schedule(Note(5, 10));
  std::string good = Prefs::GetString(LocalNotifications::kStoreKey);
  // Drops the closing bracket of the stored array and appends two broken entries, one whose id is
  // text and one whose due time cannot be parsed. The single read that follows must keep note 5
  // and log one line for each broken entry.
  std::string mixed = good.substr(0, good.size() - 1) + R"(,{"id":"x"},{"id":6,"due":"garbage"}])";
  Prefs::SetString(LocalNotifications::kStoreKey, mixed);
  EXPECT_EQ(PendingIds(), (std::vector<int>{5}));
  EXPECT_EQ(Log::CountContaining("a stored entry cannot be read"), 2u);
  // Here the text as a whole is unreadable, so no entry can be kept. The next Schedule has to
  // start a new list instead of failing on the old text.
  Prefs::SetString(LocalNotifications::kStoreKey, "{not json");
  EXPECT_TRUE(PendingIds().empty());
  EXPECT_TRUE(Log::Contains("cannot be read; it is dropped"));
  EXPECT_NO_THROW(LocalNotifications::Schedule(Note(8, 1)));
  EXPECT_EQ(PendingIds(), (std::vector<int>{8}));
}

TEST_F(LocalNotificationsTest, DueNotificationsAreDeliveredOnceOnTheDesktopOrInTheLog) {
  struct Case {
    bool desktop;
    std::string logged;
  };
  const std::vector<Case> cases = {
      {true, "Notification: delivered on the desktop (id 1): Mechshift: message 1"},
      {false,
       "Notification: no notification daemon (nobody listening); delivered to the log (id 1): Mechshift: "
       "message 1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desktop ? "desktop" : "log");
    // Empties the store, so the note left pending by the previous case does not carry over.
    Prefs::UseMemory();
    shown.clear();
    Log::Clear();
    desktopAnswers = c.desktop;
    Clock::SetNow(*ParseIso("2026-12-24T18:00:00"));
    LocalNotifications::Schedule(Note(1, 3600));
    LocalNotifications::Schedule(Note(2, 7200));
    // One second short of the hour nothing may go out; at exactly 3600 s note 1 is due, so the
    // limit is inclusive. Note 2 at 7200 s stays pending.
    Clock::Advance(3599);
    EXPECT_TRUE(LocalNotifications::DeliverDue().empty());
    Clock::Advance(1);
    auto delivered = LocalNotifications::DeliverDue();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].params.id, 1);
    // Holds in both cases: the presenter is asked first and the log is the fallback. A note that
    // went to the log counts as delivered and is not tried again.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(Log::Contains(c.logged));
    EXPECT_TRUE(LocalNotifications::DeliverDue().empty()) << "delivered once";
    EXPECT_EQ(PendingIds(), (std::vector<int>{2}));
  }
}

// The presenter schedules a note from inside DeliverDue. If the list read before the presenting
// were written back afterwards, note 1234 would be lost. It is due a day later, so this call
// returns just the first note.
TEST_F(LocalNotificationsTest, AScheduleMadeWhileDeliveringIsKept) {
  LocalNotifications::Schedule(Note(1, 0));
  // The game reschedules its reminder while another process delivers the due one.
  LocalNotifications::SetPresenter([](const NotificationParams&) {
    LocalNotifications::Schedule(Note(1234, 86400));
    return DeliveryResult{true, ""};
  });
  ASSERT_EQ(LocalNotifications::DeliverDue().size(), 1u);
  EXPECT_EQ(PendingIds(), (std::vector<int>{1234}));
}

TEST_F(LocalNotificationsTest, ThePumpDeliversWhileTheGameRuns) {
  Engine engine;
  // Asking for the system is enough to have the engine run it on each Frame; DeliverDue is not
  // called by the test.
  engine.System<LocalNotificationPump>();
  LocalNotifications::Schedule(Note(1234, 0));
  LocalNotifications::Schedule(Note(9, 5));
  engine.Frame(1.0 / 60.0);
  ASSERT_EQ(shown.size(), 1u) << "a notification due at once is delivered on the first frame";
  EXPECT_EQ(shown[0].id, 1234);
  Clock::Advance(5);
  // Advancing the clock makes note 9 due. 70 frames are about 1.17 s of engine time, which leaves
  // room for a pump that does not look at the schedule on each frame.
  for (int i = 0; i < 70; i++) engine.Frame(1.0 / 60.0);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].id, 9);
  EXPECT_TRUE(PendingIds().empty());
}

// With no session bus the desktop is not asked at all (asking would start a bus of its own).
TEST_F(LocalNotificationsTest, WithoutASessionBusDeliveryGoesToTheLog) {
  // Removes the fixture's presenter, so the service's own desktop path is used.
  LocalNotifications::SetPresenter({});
  // Copied into strings, because the pointers from getenv may not survive the changes below.
  // XDG_RUNTIME_DIR is redirected as well, since a session bus can also be found through a socket
  // in that directory.
  std::string address = std::getenv("DBUS_SESSION_BUS_ADDRESS") ? std::getenv("DBUS_SESSION_BUS_ADDRESS") : "";
  std::string runtime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::setenv("XDG_RUNTIME_DIR", "/nonexistent-mech-runtime", 1);
  LocalNotifications::Schedule(Note(1234, 0));
  auto delivered = LocalNotifications::DeliverDue();
  // EXPECT rather than ASSERT: leaving the test here would skip restoring the environment for
  // later tests.
  EXPECT_EQ(delivered.size(), 1u);
  EXPECT_TRUE(
      Log::Contains("Notification: no notification daemon (no D-Bus session bus); delivered to the log (id "
                    "1234): Mechshift: message 1234"));
  EXPECT_TRUE(PendingIds().empty());
  // An address that was absent or empty needs no step here, because the variable is already unset.
  if (!address.empty()) ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  if (!runtime.empty())
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  else
    ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace mech
