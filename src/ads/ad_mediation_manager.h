#pragma once
// The one component that talks to the advert network. A single instance lives on an object of the
// main menu scene and survives every later scene load. It initialises the network once (after the
// consent step), builds every request with or without personalisation, and owns the interstitial,
// the network's shared rewarded video, the top banner and the big banner. Game code reaches it only
// through AdsUtility.
#include <memory>
#include <string>

#include "foundation/singleton.h"
#include "platform/core/runtime.h"
#include "platform/services/advert_sdk.h"

namespace mech {

class RewardedVideoListenrer;
class AdMediationManager;
// Found inactive too: the manager may be reached before its object was ever shown.
using AdMediationManagerSingleton = Singleton<AdMediationManager, true>;

class AdMediationManager : public AdMediationManagerSingleton {
  MECH_COMPONENT(AdMediationManager, AdMediationManagerSingleton)

 public:
  AdMediationManager() { SetThinks(false); }
  ~AdMediationManager() override;

  // Deployment settings: the advert app identifier and the four unit identifiers.
  std::string AppID, BannerID, BigBannerID, InterestitialID, RewardedID;

  std::shared_ptr<InterstitialAd> interstitial;
  std::shared_ptr<RewardedAd> rewardBasedVideo;
  // Held as a handle: a listener destroyed before its reward reads as none.
  Ref<Component> RewardedcallbackObj;
  std::shared_ptr<BannerView> bannerView, bigBannerView;
  bool m_consent = true;
  bool is_initialized = false;
  AdRequest inter_request, rewarded_request, banner_request, bigBannerView_request;

  void initilaizeAds(bool consent);
  void showBanner();
  void ShowLargeBanner(int width, int height, int posX, int posY);
  void hideBanner();
  void hideBigBanner();
  void showInterstitialAd();
  bool showRewardedAd(Component* callingScript);

  void HandleOnBannerAdLoaded();
  void HandleOnBannerAdFailedToLoad(const std::string& message);
  void HandleOnBigBannerAdLoaded();
  void HandleOnBigBannerAdFailedToLoad(const std::string& message);
  void HandleInterstitialOnAdLoaded();
  void HandleInterstitialOnAdFailedToLoad(const std::string& message);
  void HandleInterstitialOnAdOpened();
  void HandleInterstitialOnAdClosed();
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoRewarded(const Reward& reward);

  void Awake() override;
  void OnDestroy() override;
  static void Bind(TypeBinder<AdMediationManager>& b);

 private:
  struct BannerHandlers {
    int loaded = 0, failed = 0;
  };
  static void log(const std::string& msg);
  AdvertSdk& sdk() const;
  AdRequest BuildRequest() const;
  void loadInterestitialRequest();
  void loadRewardedRequest();
  void DropBanner(std::shared_ptr<BannerView>& view, BannerHandlers& handlers);
  BannerHandlers bannerHandlers_, bigBannerHandlers_;

  friend AdMediationManagerSingleton;
  // A manager found by the lookup before it registered itself is the one that survives.
  static void OnInstanceFound(AdMediationManager& found);
};

}  // namespace mech
