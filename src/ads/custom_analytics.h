#pragma once
// Named game events for the analytics service. Nothing makes the service ready in this system, so
// with AnalyticsOKToUse false every call writes one line and sends nothing.
#include <string>

namespace mech {

class CustomAnalytics {
 public:
  static inline bool AnalyticsOKToUse = false;
  static void logDesignEvent(const std::string& eventName);
};

}  // namespace mech
