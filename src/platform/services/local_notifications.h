#pragma once
// The local-notification service: a notification is scheduled from a parameter set to fire a
// delay from now and can be cancelled by id. The pending ones are kept in the stored settings, so
// a schedule survives a restart. While the game runs, the engine's pump delivers what has come
// due; `--deliver-due-notifications` does the same once with the game closed. Delivery shows a
// desktop notification when a notification daemon answers, and otherwise writes the notification
// to the log and goes on: a machine without a desktop (a server, CI) loses nothing but the popup.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/store/date_time.h"
#include "platform/ui/color.h"

namespace mech {

enum class NotificationImportance { Default, High, Max };

struct NotificationParams {
  int id = 0;
  double delaySeconds = 0.0;  // from the moment of scheduling
  std::string title;
  std::string message;
  std::string tickerText;
  bool sound = true;
  bool vibrate = false;
  std::vector<int> vibrationPatternMs;
  bool lights = false;
  int lightOnMs = 0, lightOffMs = 0;
  Color lightColor{1, 1, 1, 1};
  std::string smallIcon;
  Color smallIconColor{1, 1, 1, 1};
  bool exact = false;  // false: the system may shift the moment to save power
  NotificationImportance importance = NotificationImportance::Default;
  std::string largeIcon;
  std::string callbackData;
};

struct PendingNotification {
  NotificationParams params;
  DateTime due;  // local time
};

struct NotificationError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// How one delivery went: shown on the desktop, or not (and why not).
struct DeliveryResult {
  bool shownOnDesktop = false;
  std::string reason;
};

class LocalNotifications {
 public:
  // The stored key of the pending list.
  static constexpr const char* kStoreKey = "LOCAL_NOTIFICATIONS";

  // Replaces any pending notification of the same id. Throws NotificationError for a negative or
  // non-finite delay, or a notification with neither title nor message.
  static void Schedule(const NotificationParams& params);
  // Removes the pending notification of that id; an id with nothing pending is no error.
  static void Cancel(int id);
  // Pending notifications in the order they come due.
  static std::vector<PendingNotification> Pending();
  // Delivers and removes every notification due at the clock's now; returns what it delivered.
  static std::vector<PendingNotification> DeliverDue();

  // Who shows a notification: the desktop by default; tests put their own in. Empty restores it.
  using Presenter = std::function<DeliveryResult(const NotificationParams&)>;
  static void SetPresenter(Presenter presenter);
};

// Shows one notification through the desktop's notification daemon (D-Bus). Without a session
// bus it does not try, so it never starts a bus or a daemon of its own.
DeliveryResult ShowOnDesktop(const NotificationParams& params);

// Delivers due notifications about once a second of real time while the engine runs.
class LocalNotificationPump : public EngineSystem {
 public:
  explicit LocalNotificationPump(Engine& engine);
  ~LocalNotificationPump() override;
  static constexpr double kPollSeconds = 1.0;

 private:
  Engine& engine_;
  int hook_ = 0;
  double sincePoll_ = kPollSeconds;  // the first frame polls at once
};

}  // namespace mech
