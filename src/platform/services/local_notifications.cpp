/*
 * Keeps pending notifications as one JSON array under a single stored key and holds no copy in
 * memory between calls. Schedule and Cancel load the list, change it and write it back; DeliverDue
 * picks the entries whose moment has come, presents them, then loads the list afresh and removes
 * only those. Load tolerates damaged text and Save sets the order, so the callers work on plain
 * vectors. The pump ties this to the engine by calling DeliverDue from a frame hook.
 */
#include "platform/services/local_notifications.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/binding_json.h"
#include "platform/core/log.h"
#include "platform/store/clock.h"
#include "platform/store/prefs.h"

namespace mech {
namespace {

using Json = nlohmann::json;

// The installed presenter, created empty on first use. DeliverDue tests it for emptiness and then
// falls back to ShowOnDesktop.
LocalNotifications::Presenter& presenter() {
  static LocalNotifications::Presenter p;
  return p;
}

// Importance is stored as a word rather than the enum's number, so reordering the enum leaves
// stored entries valid. ImportanceFrom must know the same words; one it doesn't know reads as
// Default.
const char* ImportanceName(NotificationImportance i) {
  switch (i) {
    case NotificationImportance::High:
      return "high";
    case NotificationImportance::Max:
      return "max";
    default:
      return "default";
  }
}
NotificationImportance ImportanceFrom(const std::string& s) {
  if (s == "high") return NotificationImportance::High;
  if (s == "max") return NotificationImportance::Max;
  return NotificationImportance::Default;
}
Json ColorJson(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
Color ColorFrom(const Json& j) {
  // A missing or misshapen colour becomes opaque white. Four elements that are not numbers throw
  // in get instead, and Load then drops the entry.
  if (!j.is_array() || j.size() != 4) return {1, 1, 1, 1};
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}

// The delay is not written, since the due moment already includes it; an entry read back therefore
// has delaySeconds 0. A new field must be added here and in FromJson, or it is lost at the next
// load.
Json ToJson(const PendingNotification& n) {
  const NotificationParams& p = n.params;
  return Json{{"id", p.id},
              {"due", ToDateStampText(n.due)},
              {"title", p.title},
              {"message", p.message},
              {"tickerText", p.tickerText},
              {"sound", p.sound},
              {"vibrate", p.vibrate},
              {"vibrationPatternMs", p.vibrationPatternMs},
              {"lights", p.lights},
              {"lightOnMs", p.lightOnMs},
              {"lightOffMs", p.lightOffMs},
              {"lightColor", ColorJson(p.lightColor)},
              {"smallIcon", p.smallIcon},
              {"smallIconColor", ColorJson(p.smallIconColor)},
              {"exact", p.exact},
              {"importance", ImportanceName(p.importance)},
              {"largeIcon", p.largeIcon},
              {"callbackData", p.callbackData}};
}

std::optional<PendingNotification> FromJson(const Json& j) {
  // Only the id and the due moment are required. Other fields may be absent and take their
  // defaults, but a field present with the wrong type makes value() throw, which Load catches.
  if (!j.is_object() || !j.contains("id") || !j["id"].is_number_integer() || !j.contains("due") ||
      !j["due"].is_string())
    return std::nullopt;
  // The stamp holds UTC, so after a change of time zone the entry still fires at the same instant,
  // shown in the new local time.
  auto due = ParseDateStampText(j["due"].get<std::string>());
  if (!due) return std::nullopt;
  PendingNotification n;
  n.due = *due;
  NotificationParams& p = n.params;
  p.id = j["id"].get<int>();
  p.title = j.value("title", "");
  p.message = j.value("message", "");
  p.tickerText = j.value("tickerText", "");
  p.sound = j.value("sound", true);
  p.vibrate = j.value("vibrate", false);
  p.vibrationPatternMs = j.value("vibrationPatternMs", std::vector<int>{});
  p.lights = j.value("lights", false);
  p.lightOnMs = j.value("lightOnMs", 0);
  p.lightOffMs = j.value("lightOffMs", 0);
  p.lightColor = ColorFrom(j.value("lightColor", Json()));
  p.smallIcon = j.value("smallIcon", "");
  p.smallIconColor = ColorFrom(j.value("smallIconColor", Json()));
  p.exact = j.value("exact", false);
  p.importance = ImportanceFrom(j.value("importance", "default"));
  p.largeIcon = j.value("largeIcon", "");
  p.callbackData = j.value("callbackData", "");
  return n;
}

// The stored list. A damaged list (a hand edit, a foreign value) is reported and read as what of
// it can be read, so one bad entry never blocks the rest.
std::vector<PendingNotification> Load() {
  std::vector<PendingNotification> out;
  std::string text = Prefs::GetString(LocalNotifications::kStoreKey);
  if (text.empty()) return out;
  // With exceptions turned off, broken syntax gives a discarded value, which is not an array, so
  // it takes the same branch as valid JSON of another kind.
  Json list = Json::parse(text, nullptr, false);
  if (!list.is_array()) {
    Log::Error(std::string("Notification: the stored list \"") + LocalNotifications::kStoreKey +
               "\" cannot be read; it is dropped");
    return out;
  }
  for (const Json& entry : list) {
    // An unusable entry shows up either as an empty result or as an exception. Both reach the log
    // line below, which a good entry skips with continue. The stored text itself changes only at
    // the next Save.
    try {
      if (auto n = FromJson(entry)) {
        out.push_back(std::move(*n));
        continue;
      }
    } catch (const Json::exception&) {
    }
    Log::Error("Notification: a stored entry cannot be read and is dropped: " + entry.dump());
  }
  return out;
}

void Save(std::vector<PendingNotification> list) {
  // The stable sort keeps notifications due at the same moment in the order they were added.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.due < b.due; });
  // An empty list removes the key instead of storing "[]", so Load returns early and Cancel sees
  // nothing to rewrite.
  if (list.empty()) {
    Prefs::DeleteKey(LocalNotifications::kStoreKey);
    return;
  }
  Json out = Json::array();
  for (const auto& n : list) out.push_back(ToJson(n));
  Prefs::SetString(LocalNotifications::kStoreKey, out.dump());
}

}  // namespace

void LocalNotifications::Schedule(const NotificationParams& params) {
  // The finite test is needed besides the sign test because NaN compares false with everything and
  // would pass. A delay of 0 is allowed and is due at the next delivery.
  if (!std::isfinite(params.delaySeconds) || params.delaySeconds < 0.0)
    throw NotificationError("the delay must be zero or more seconds, not " + std::to_string(params.delaySeconds));
  if (params.title.empty() && params.message.empty())
    throw NotificationError("notification " + std::to_string(params.id) + " has neither a title nor a message");
  std::vector<PendingNotification> list = Load();
  // Dropping the old entry before adding the new one keeps ids unique in the list.
  std::erase_if(list, [&](const PendingNotification& n) { return n.params.id == params.id; });
  list.push_back({params, Clock::Now().AddSeconds(params.delaySeconds)});
  Save(std::move(list));
}

void LocalNotifications::Cancel(int id) {
  std::vector<PendingNotification> list = Load();
  size_t before = list.size();
  std::erase_if(list, [&](const PendingNotification& n) { return n.params.id == id; });
  // Saves even when no id matched, provided something is stored, which also clears out entries
  // Load could not read. With nothing stored, nothing is written.
  if (list.size() != before || !Prefs::GetString(kStoreKey).empty()) Save(std::move(list));
}

std::vector<PendingNotification> LocalNotifications::Pending() {
  std::vector<PendingNotification> list = Load();
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.due < b.due; });
  return list;
}

std::vector<PendingNotification> LocalNotifications::DeliverDue() {
  std::vector<PendingNotification> list = Pending();
  DateTime now = Clock::Now();
  std::vector<PendingNotification> due;
  // Everything is compared with the one moment read above. Moving from the list is fine because it
  // is not used again.
  for (auto& n : list)
    if (n.due <= now) due.push_back(std::move(n));
  // Leaves before any write; the pump comes through here about once a second, mostly with nothing
  // to do.
  if (due.empty()) return due;
  for (const PendingNotification& n : due) {
    // If the presenter throws, the Save below is not reached and the whole batch stays pending,
    // including what was already shown. A result of "not shown" is no such failure: it is logged
    // and the entry still counts as delivered.
    DeliveryResult r = presenter() ? presenter()(n.params) : ShowOnDesktop(n.params);
    std::string what = n.params.title + ": " + n.params.message;
    if (r.shownOnDesktop)
      Log::Info("Notification: delivered on the desktop (id " + std::to_string(n.params.id) + "): " + what);
    else
      Log::Info("Notification: no notification daemon (" + r.reason + "); delivered to the log (id " +
                std::to_string(n.params.id) + "): " + what);
  }
  // Removed only once delivered: a crash in between delivers again rather than never. The list is
  // read again first, so a notification the running game scheduled meanwhile (a timer delivering
  // while the game is open) is kept.
  std::vector<PendingNotification> latest = Load();
  // The due moment is compared as well as the id. If id 7, due 10:00, is scheduled again for 11:00
  // during delivery, the new entry differs in due and stays.
  std::erase_if(latest, [&](const PendingNotification& n) {
    return std::any_of(due.begin(), due.end(),
                       [&](const PendingNotification& d) { return d.params.id == n.params.id && d.due == n.due; });
  });
  Save(std::move(latest));
  return due;
}

void LocalNotifications::SetPresenter(Presenter p) { presenter() = std::move(p); }

LocalNotificationPump::LocalNotificationPump(Engine& engine) : engine_(engine) {
  // The hook captures this, so it must be removed before the pump is gone.
  hook_ = engine_.AddHook(Phase::Input, 50, [this] {
    sincePoll_ += engine_.time().realDelta;
    if (sincePoll_ < kPollSeconds) return;
    // Reset to zero rather than reduced by the interval: a frame that took 5 seconds leads to one
    // poll, not five in a row.
    sincePoll_ = 0.0;
    LocalNotifications::DeliverDue();
  });
}

LocalNotificationPump::~LocalNotificationPump() { engine_.RemoveHook(hook_); }

}  // namespace mech
