#include "ads/ads_utility.h"

#include "platform/core/log.h"
#include "platform/store/prefs.h"

namespace mech {
namespace {
// Stands in for the mediation manager's side of each call until the advert manager lands.
void ToManager(const std::string& call) { Log::Info("AdsUtility: no advert manager in this build (" + call + ")"); }
}  // namespace

void AdsUtility::removeAds() {
  Prefs::SetInt("RemoveAds", 1);
  ToManager("hideBanner");
}

bool AdsUtility::areAdsRemoved() {
  bool removed = Prefs::GetInt("RemoveAds", 0) == 1;
  Log::Info(removed ? "Ads are Hidden" : "Ads are NOT Hidden");
  return removed;
}

void AdsUtility::showAd(bool) {
  if (areAdsRemoved()) {
    Log::Info("Ads Are Removed. No Ads will be Shown.");
    return;
  }
  ToManager("showInterstitialAd");
}

void AdsUtility::showBigBanner(BigBannerPosition, bool) {
  Log::Info("Show_BigBanner ");
  if (areAdsRemoved()) return;
  ToManager("ShowLargeBanner");
}

void AdsUtility::showBanner() {
  if (areAdsRemoved()) return;
  ToManager("showBanner");
  Log::Info("Show_SmartBanner");
}

void AdsUtility::hideBanner() {
  Log::Info("Hiding Banner in Utils.");
  ToManager("hideBanner");
}

void AdsUtility::hideBigBanner() {
  Log::Info("Hiding Banner in Utils.");
  ToManager("hideBigBanner");
}

void AdsUtility::log(const std::string& msg) { Log::Info(msg); }

}  // namespace mech
