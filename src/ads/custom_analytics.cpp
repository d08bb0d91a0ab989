#include "ads/custom_analytics.h"

#include <algorithm>

#include "ads/ads_utility.h"

namespace mech {

void CustomAnalytics::logDesignEvent(const std::string& eventName) {
  if (!AnalyticsOKToUse) {
    AdsUtility::log("Analytics: cannot be used, its dependencies were not found (" + eventName + ")");
    return;
  }
  std::string name = eventName;
  std::replace(name.begin(), name.end(), ' ', '_');
  // No analytics service is linked into this build; the event goes no further than the log.
  AdsUtility::log("Analytics: " + name);
}

}  // namespace mech
