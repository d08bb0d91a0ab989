#pragma once
// Named game events for the analytics service. Nothing in a normal run makes the service ready, so
// with AnalyticsOKToUse false every call writes one line and sends nothing; --analytics FILE sets
// the flag and records the events in a local file instead.
#include <string>

namespace mech {

class CustomAnalytics {
 public:
  static inline bool AnalyticsOKToUse = false;

  static void logDesignEvent(const std::string& eventName);
  static void logLevelStarted(const std::string& level, int levelNo);
  static void logLevelStarted(const std::string& world, const std::string& level, int levelNo);
  static void logLevelFailed(const std::string& level, int levelNo);
  static void logLevelFailed(const std::string& world, const std::string& level, int levelNo);
  static void logLevelCompleted(const std::string& level, int levelNo);
  static void logLevelCompleted(const std::string& world, const std::string& level, int levelNo);
  static void spent_virtual_currency(const std::string& currency, int amount);
  static void earn_virtual_currency(const std::string& currency, int amount);
  static void upgrade_item(const std::string& name, const std::string& details);

  // Event names take no blanks: each becomes "_".
  static std::string Sanitised(std::string name);
};

}  // namespace mech
