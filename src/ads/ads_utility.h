#pragma once
// The only way game code shows or hides adverts. In front of the advert mediation manager it adds
// the removed-ads switch (a stored setting that turns interstitials and banners off for good),
// the big banner's size and place worked out from the screen, and a log line for most calls.
// Without a manager object every call but areAdsRemoved and log stops after its log lines.
#include <string>

#include "foundation/game_types.h"

namespace mech {

class Component;

// The big banner in the network's density-independent units, from the screen's top-left corner.
struct BigBannerRect {
  int width = 0, height = 0, posX = 0, posY = 0;
  bool operator==(const BigBannerRect&) const = default;
};

class AdsUtility {
 public:
  // Starts the advert manager after the consent step: `consent` false makes every request
  // non-personalised. The manager ignores every start after the first completed one.
  static void initilaizeAds(bool consent);
  static void removeAds();
  static bool areAdsRemoved();
  static void showAd(bool unused);
  static void showBigBanner(BigBannerPosition bigBannerPosition, bool isGamePlay);
  static void showBanner();
  static void hideBanner();
  static void hideBigBanner();
  // `callback` is the component (a RewardedVideoListenrer) told when the reward is earned.
  static void showRewardedVideo(Component* callback);
  static void log(const std::string& msg);

  static BigBannerRect BigBannerGeometry(BigBannerPosition side, bool isGamePlay, int screenWidth, int screenHeight,
                                         float dpi);
};

}  // namespace mech
