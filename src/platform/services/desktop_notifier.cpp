// The desktop side of the local-notification service, through libnotify. The library stays in
// this file: nothing else in the program sees its headers.
#include <libnotify/notify.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/application.h"
#include "platform/services/local_notifications.h"

namespace mech {
namespace {

// Where a session bus would be: the address the session exports, or the per-user socket. Asking
// GLib with neither set would have it autolaunch a bus of its own, which outlives the game.
bool SessionBusAvailable(std::string& why) {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec)) return true;
  }
  why = "no D-Bus session bus";
  return false;
}

NotifyUrgency UrgencyOf(NotificationImportance importance) {
  switch (importance) {
    case NotificationImportance::Max:
      return NOTIFY_URGENCY_CRITICAL;
    case NotificationImportance::High:
      return NOTIFY_URGENCY_NORMAL;
    default:
      return NOTIFY_URGENCY_LOW;
  }
}

}  // namespace

DeliveryResult ShowOnDesktop(const NotificationParams& params) {
  DeliveryResult result;
  if (!SessionBusAvailable(result.reason)) return result;
  if (!notify_is_initted() && !notify_init(Application::productName().c_str())) {
    result.reason = "the notification library did not start";
    return result;
  }
  // The daemon's own icon names stand in for the resource names a handset would use.
  const char* icon = params.largeIcon.empty() ? nullptr : "dialog-information";
  NotifyNotification* note = notify_notification_new(params.title.c_str(), params.message.c_str(), icon);
  notify_notification_set_urgency(note, UrgencyOf(params.importance));
  notify_notification_set_timeout(note, NOTIFY_EXPIRES_DEFAULT);
  notify_notification_set_hint(note, "suppress-sound", g_variant_new_boolean(!params.sound));
  if (!params.callbackData.empty())
    notify_notification_set_hint(note, "x-mechshift-data", g_variant_new_string(params.callbackData.c_str()));
  GError* error = nullptr;
  result.shownOnDesktop = notify_notification_show(note, &error) != FALSE;
  if (!result.shownOnDesktop) result.reason = error ? error->message : "the notification daemon refused it";
  if (error) g_error_free(error);
  g_object_unref(G_OBJECT(note));
  return result;
}

}  // namespace mech
