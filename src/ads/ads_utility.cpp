/*
 * Static front to the advert manager: each call looks up the single instance and forwards to it,
 * doing nothing more when there is none. Calls that show an interstitial or a banner first consult
 * the stored removal setting; hiding and rewarded videos do not. The big banner's rectangle comes
 * from pure arithmetic on the screen size.
 */
#include "ads/ads_utility.h"

#include "ads/ad_mediation_manager.h"
#include "foundation/pref_keys.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/store/prefs.h"

namespace mech {

void AdsUtility::initilaizeAds(bool consent) {
  if (AdMediationManager* m = AdMediationManager::Instance()) m->initilaizeAds(consent);
}

void AdsUtility::removeAds() {
  Prefs::SetInt(keys::kRemoveAds, 1);
  // The switch is stored whatever happens to the hide: no manager simply means no banner.
  if (AdMediationManager* m = AdMediationManager::Instance()) m->hideBanner();
}

bool AdsUtility::areAdsRemoved() {
  // A setting never stored reads as 0, so adverts stay on until removeAds writes 1.
  bool removed = Prefs::GetInt(keys::kRemoveAds, 0) == 1;
  Log::Info(removed ? "Ads are Hidden" : "Ads are NOT Hidden");
  return removed;
}

void AdsUtility::showAd(bool) {
  if (areAdsRemoved()) {
    Log::Info("Ads Are Removed. No Ads will be Shown.");
    return;
  }
  if (AdMediationManager* m = AdMediationManager::Instance()) m->showInterstitialAd();
}

BigBannerRect AdsUtility::BigBannerGeometry(BigBannerPosition side, bool isGamePlay, int screenWidth, int screenHeight,
                                            float dpi) {
  // A screen that reports no density is taken at the baseline density (one pixel per unit)
  // instead of dividing by zero.
  float scale = (dpi > 0.0f ? dpi : 160.0f) / 160.0f;
  // For example, 1920x1080 pixels at 320 dpi gives scale 2, so 960x540 units and, with fractions
  // dropped, a banner of 400x385.
  int heightDp = static_cast<int>(static_cast<float>(screenHeight) / scale);
  int widthDp = static_cast<int>(static_cast<float>(screenWidth) / scale);
  BigBannerRect r;
  r.width = static_cast<int>(widthDp / 2.4);
  r.height = static_cast<int>(heightDp / 1.4);
  switch (side) {
    case BigBannerPosition::Left:
      r.posX = widthDp / 100;
      break;
    case BigBannerPosition::Right:
      // Leaves a thirtieth of the width free at the right: 960 - 32 - 400 = 528 in that example.
      r.posX = widthDp - widthDp / 30 - r.width;
      break;
    default:
      r.posX = 0;
      break;
  }
  // Centred vertically, then moved up 40 units in gameplay or down 15 elsewhere: 270 - 192 gives
  // 38 or 93 in that example.
  r.posY = (isGamePlay ? -40 : 15) + heightDp / 2 - r.height / 2;
  return r;
}

void AdsUtility::showBigBanner(BigBannerPosition bigBannerPosition, bool isGamePlay) {
  Log::Info("Show_BigBanner ");
  if (areAdsRemoved()) return;
  BigBannerRect r = BigBannerGeometry(bigBannerPosition, isGamePlay, Screen::width(), Screen::height(), Screen::dpi());
  if (AdMediationManager* m = AdMediationManager::Instance()) m->ShowLargeBanner(r.width, r.height, r.posX, r.posY);
}

void AdsUtility::showBanner() {
  if (areAdsRemoved()) return;
  if (AdMediationManager* m = AdMediationManager::Instance()) m->showBanner();
  Log::Info("Show_SmartBanner");
}

void AdsUtility::hideBanner() {
  Log::Info("Hiding Banner in Utils.");
  if (AdMediationManager* m = AdMediationManager::Instance()) m->hideBanner();
}

void AdsUtility::hideBigBanner() {
  Log::Info("Hiding Banner in Utils.");
  if (AdMediationManager* m = AdMediationManager::Instance()) m->hideBigBanner();
}

void AdsUtility::showRewardedVideo(Component* callback) {
  Log::Info("Rewarded Button Clicked... showRewardedVideo");
  AdMediationManager* m = AdMediationManager::Instance();
  // The removal setting is not checked, so rewarded videos remain available after removeAds. The
  // line is logged only if the video was started.
  if (m && m->showRewardedAd(callback)) Log::Info("Rewarded Button Clicked... IsRewardedVideoAvailable 4");
}

void AdsUtility::log(const std::string& msg) { Log::Info(msg); }

}  // namespace mech
