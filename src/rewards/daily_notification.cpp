/*
 * Sets a reminder that is due a number of hours after the component starts. Each start first
 * cancels the earlier reminder and then schedules a new one, so the delay counts from the latest
 * start. Exceptions from the notification service are logged and go no further.
 */
#include "rewards/daily_notification.h"

#include <exception>

#include "platform/core/application.h"
#include "platform/core/binding_json.h"
#include "platform/services/local_notifications.h"
#include "platform/store/clock.h"

namespace mech {
namespace {
// The local moment in the plain text form a person reads, "2026-12-24 18:00:00".
std::string PlainDateTime(DateTime t) {
  // The first 19 characters end at the seconds: "2026-12-24T18:00:00.5" loses ".5", and the "T" at
  // index 10 becomes a space.
  std::string iso = FormatIso(t).substr(0, 19);
  if (iso.size() > 10) iso[10] = ' ';
  return iso;
}
}  // namespace

void DailyNotification::Bind(TypeBinder<DailyNotification>& b) {
  b.Field("Hours", &DailyNotification::Hours)
      .Field("MessageText", &DailyNotification::MessageText)
      .Op("ScheduleCustom", &DailyNotification::ScheduleCustom);
}

void DailyNotification::Start() {
  try {
    LocalNotifications::Cancel(kReminderId);
    LocalNotifications::Cancel(kRetiredId);
    Log::Info("Notification: Daily Notification Canceled.");
  } catch (const std::exception& e) {
    Log::Info(std::string("Notification: Exception in Scheduling...") + e.what());
  }
  // Outside the try block, so a failed cancel does not prevent the new reminder.
  ScheduleCustom();
}

void DailyNotification::ScheduleCustom() {
  try {
    NotificationParams p;
    p.id = kReminderId;
    // The delay is in seconds: 24 hours become 86400.
    p.delaySeconds = static_cast<double>(Hours) * 3600.0;
    p.title = Application::productName();
    p.message = MessageText;
    p.tickerText = MessageText;
    p.sound = true;
    p.vibrate = true;
    p.vibrationPatternMs = {500, 500, 500, 500, 500, 500};
    p.lights = true;
    p.lightOnMs = 1000;
    p.lightOffMs = 1000;
    p.lightColor = {1, 0, 0, 1};
    p.smallIcon = "star";
    p.smallIconColor = {0, 0.5f, 0, 1};
    p.exact = false;
    p.importance = NotificationImportance::Max;
    p.largeIcon = "app_icon";
    p.callbackData = "notification created at " + PlainDateTime(Clock::Now());
    LocalNotifications::Schedule(p);
    Log::Info("Notification: Scheduled Success.");
  } catch (const std::exception& e) {
    Log::Info(std::string("Notification: Exception in Creating...") + e.what());
  }
}

}  // namespace mech
