#pragma once
// Inside the simulated advert network: the main-thread queue of answers, the fill decisions, the
// full-screen advert's state and the UI that draws it all. Only the services module includes this.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/advert_layer.h"
#include "platform/services/advert_sdk.h"

namespace mech {

class AdNetwork : public std::enable_shared_from_this<AdNetwork> {
 public:
  explicit AdNetwork(Engine& engine);
  ~AdNetwork();

  Engine& engine;
  AdNetworkSettings settings;
  std::function<HouseCreative(int)> creatives;
  bool initialized = false;
  int initializeCalls = 0;
  std::vector<AdLoadRecord> loads;
  std::shared_ptr<RewardedAd> rewarded;
  std::vector<std::weak_ptr<BannerView>> bannerViews;
  AdvertLayer layer;

  // Runs `fn` on the main thread `delay` real seconds from now (0: at the next input phase).
  void Post(double delay, std::function<void()> fn);
  // The answer to a load: nothing when it fills, else the network's message. Loads before the
  // initialise has completed are refused without reaching the network.
  std::optional<std::string> Answer(AdFormat format, const std::string& unitId, const AdRequest& request);
  // Asks for a load of `ad` and answers it after the latency, on the main thread: `filled(ad)` when
  // it filled, the ad's OnAdFailedToLoad otherwise. The answer to an older load of the same ad, or
  // to an ad gone or destroyed meanwhile, is dropped.
  template <class Ad, class Filled>
  void AnswerLoad(Ad& ad, AdFormat format, const std::string& unitId, const AdRequest& request, Filled filled);

  // ---- the full-screen advert
  enum class FullScreen { None, Interstitial, Rewarded };
  void ShowInterstitial(const std::shared_ptr<InterstitialAd>& ad);
  void ShowRewarded();
  bool Close();
  FullScreen showing = FullScreen::None;
  bool closable = false;

  // ---- banners
  void Redraw(BannerView& view);
  void Forget(BannerView& view);
  int nextBannerSerial = 1;

  static HouseCreative FallbackCreative();

 private:
  struct Pending {
    double due;
    uint64_t order;
    std::function<void()> fn;
  };
  void Pump();
  void TickFullScreen();
  void HoldGame(bool showing);
  HouseCreative NextCreative();
  double Now() const;

  std::vector<Pending> queue_;
  uint64_t order_ = 0;
  uint64_t answered_ = 0;
  int hook_ = 0;
  int shows_ = 0;
  double shownAt_ = 0.0;
  bool rewardDue_ = false;
  bool holding_ = false;
  double heldScale_ = 1.0;
  std::weak_ptr<InterstitialAd> shownInterstitial_;
};

}  // namespace mech
