#pragma once
// The only way game code shows or hides adverts. The advert mediation manager behind it is not
// part of this build yet: until it is, each call that would reach it writes a log line saying so.
#include <string>

#include "foundation/game_types.h"

namespace mech {

class AdsUtility {
 public:
  static void removeAds();
  static bool areAdsRemoved();
  static void showAd(bool unused);
  static void showBigBanner(BigBannerPosition bigBannerPosition, bool isGamePlay);
  static void showBanner();
  static void hideBanner();
  static void hideBigBanner();
  static void log(const std::string& msg);
};

}  // namespace mech
