/*
 * Builds event names from game data and sends them to AnalyticsSdk. The public methods all end in
 * Report, which checks AnalyticsOKToUse, runs the send and writes the log line; the level methods
 * reach it through LevelEvent, which puts the name together first.
 */
#include "ads/custom_analytics.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "ads/ads_utility.h"
#include "platform/services/analytics_sdk.h"

namespace mech {
namespace {

// The gate, the send and the error line every operation shares. `logged` is the name written
// after "Analytics: " once sent, or empty for the operations that write nothing.
void Report(const std::string& what, const std::function<void()>& send, const std::string& logged) {
  if (!CustomAnalytics::AnalyticsOKToUse) {
    AdsUtility::log("Analytics: cannot be used, its dependencies were not found (" + what + ")");
    return;
  }
  // A std::exception from the send ends here as a log line, so a failed event does not interrupt
  // the game code that reported it.
  try {
    send();
    if (!logged.empty()) AdsUtility::log("Analytics: " + logged);
  } catch (const std::exception& e) {
    AdsUtility::log(std::string("Analytics: Error in Analytics: ") + e.what());
  }
}

void LevelEvent(const std::string& prefix, const std::string& level, int levelNo) {
  // Prefix "level_started_", level "Iron Yard" and number 3 give "level_started_Iron_Yard_3". Only
  // the level text is sanitised, so a prefix has to come without blanks.
  std::string name = prefix + CustomAnalytics::Sanitised(level) + "_" + std::to_string(levelNo);
  Report(
      name, [&name] { AnalyticsSdk::LogEvent(name); }, name);
}

}  // namespace

std::string CustomAnalytics::Sanitised(std::string name) {
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

void CustomAnalytics::logDesignEvent(const std::string& eventName) {
  std::string name = Sanitised(eventName);
  Report(
      name, [&name] { AnalyticsSdk::LogEvent(name); }, name);
}

void CustomAnalytics::logLevelStarted(const std::string& level, int levelNo) {
  LevelEvent("level_started_", level, levelNo);
}
// The first argument is left out of the event, so both overloads report the same name for the same
// level and number.
void CustomAnalytics::logLevelStarted(const std::string&, const std::string& level, int levelNo) {
  LevelEvent("level_started_", level, levelNo);
}
void CustomAnalytics::logLevelFailed(const std::string& level, int levelNo) {
  LevelEvent("level_failed_", level, levelNo);
}
void CustomAnalytics::logLevelFailed(const std::string&, const std::string& level, int levelNo) {
  LevelEvent("level_failed_", level, levelNo);
}
void CustomAnalytics::logLevelCompleted(const std::string& level, int levelNo) {
  LevelEvent("level_completed_", level, levelNo);
}
void CustomAnalytics::logLevelCompleted(const std::string&, const std::string& level, int levelNo) {
  LevelEvent("level_completed_", level, levelNo);
}

void CustomAnalytics::spent_virtual_currency(const std::string& currency, int amount) {
  // The lambda captures by reference, which holds because Report calls it before returning.
  Report(
      "spend_virtual_currency", [&] { AnalyticsSdk::LogEvent("spend_virtual_currency", currency, int64_t{amount}); },
      "");
}
void CustomAnalytics::earn_virtual_currency(const std::string& currency, int amount) {
  Report(
      "earn_virtual_currency", [&] { AnalyticsSdk::LogEvent("earn_virtual_currency", currency, int64_t{amount}); }, "");
}
void CustomAnalytics::upgrade_item(const std::string& name, const std::string& details) {
  Report(
      "item_updrade", [&] { AnalyticsSdk::LogEvent("item_updrade", name, details); }, "");
}

}  // namespace mech
