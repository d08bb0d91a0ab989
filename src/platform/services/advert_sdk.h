#pragma once
// The advert network, simulated and deterministic. It behaves like a mediation SDK from the
// app's side: initialise once with a completion that reports each mediation adapter, build
// requests with extras, load banners, interstitials and the shared rewarded video, and receive
// their events. Loads answer after a latency in real seconds; whether a load fills follows the
// fill rate and the failure seed, so the same settings give the same answers run after run.
// Every event and completion is delivered on the main thread, from the frame's input phase.
//
// What the network shows is drawn by the engine's own UI on two canvases that survive scene
// loads: banners at their rectangles ("AdvertNetwork"), and a full-screen advert with a close
// button ("AdvertFullScreen"). The same objects exist headless, so the automation protocol sees
// (and can close) what a player would see.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/binding.h"
#include "platform/core/engine.h"
#include "platform/services/ad_event.h"
#include "platform/services/ad_request.h"
#include "platform/ui/color.h"

namespace mech {

class AdNetwork;

enum class AdapterState { NotReady, Ready };
struct AdapterStatus {
  AdapterState initializationState = AdapterState::NotReady;
  std::string description;
};
using AdapterStatusMap = std::map<std::string, AdapterStatus>;

struct AdNetworkSettings {
  double fillRate = 1.0;               // share of loads that fill, 0..1
  double latency = 0.5;                // real seconds from a load (or the initialise) to its answer
  unsigned long long failureSeed = 1;  // which loads miss, for a given fill rate
  double closeButtonDelay = 3.0;       // real seconds before a full-screen advert can be closed
  double rewardAfter = 5.0;            // real seconds of a rewarded video before the reward
  double autoClose = 0.0;              // > 0: the simulated viewer closes a full-screen advert after that long
  // A full-screen advert holds the game still behind it, as a phone does with an app whose
  // window an advert covers: the time scale the game sets meanwhile is kept for the close.
  // Off unless asked for, so that a test of game timing does not depend on closing adverts.
  bool holdGameBehindFullScreen = false;
  // The mediation adapters and whether each comes up ready.
  std::vector<std::pair<std::string, bool>> adapters{{"SimulatedNetwork", true}, {"HouseAdverts", true}};
};

// The text the network answers a load with when the unit id is empty, and when nothing filled.
inline constexpr const char* kAdErrorInvalidUnit = "Invalid ad unit ID.";
inline constexpr const char* kAdErrorNoFill = "No fill.";
inline constexpr const char* kAdErrorNotInitialised = "The advert network is not initialised.";

struct AdSize {
  bool adaptiveFullWidth = false;
  int width = 0, height = 0;  // density-independent units; for the adaptive size, worked out at load
  static AdSize AdaptiveFullWidth() { return {true, 0, 0}; }
  static AdSize Custom(int w, int h) { return {false, w, h}; }
};
enum class AdPosition { Top, Bottom, Custom };

// A house advert the network shows when it has nothing else: the app supplies its content.
struct HouseCreativeItem {
  std::string name;
  Color primary, secondary, accent;
  std::string caption;
};
struct HouseCreative {
  std::string brand = "HOUSE ADVERT";
  std::string headline;
  std::string body;
  std::string callToAction = "PLAY NOW";
  std::vector<HouseCreativeItem> items;
};

enum class AdFormat { Banner, Interstitial, Rewarded };
const char* AdFormatName(AdFormat f);
struct AdLoadRecord {
  AdFormat format;
  std::string unitId;
  AdRequest request;
};

struct Reward {
  std::string type = "coins";
  double amount = 1.0;
};

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
 public:
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return loaded_; }
  void Show();
  void Destroy();
  const std::string& unitId() const { return unitId_; }

  AdEvent<> OnAdLoaded;
  AdEvent<std::string> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;

 private:
  friend class AdNetwork;
  friend class AdvertSdk;
  std::weak_ptr<AdNetwork> network_;
  std::string unitId_;
  bool loaded_ = false;
  bool destroyed_ = false;
  int loadTicket_ = 0;  // answers of older loads are dropped
};

// The network's single shared rewarded-video object.
class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
 public:
  void LoadAd(const AdRequest& request, const std::string& unitId);
  bool IsLoaded() const { return loaded_; }
  void Show();

  AdEvent<> OnAdLoaded;
  AdEvent<std::string> OnAdFailedToLoad;
  AdEvent<Reward> OnAdRewarded;
  AdEvent<> OnAdClosed;

 private:
  friend class AdNetwork;
  friend class AdvertSdk;
  std::weak_ptr<AdNetwork> network_;
  bool loaded_ = false;
  int loadTicket_ = 0;
};

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  void LoadAd(const AdRequest& request);
  void Hide();
  void Show();
  // A destroyed view shows nothing again and answers no more loads.
  void Destroy();
  const std::string& unitId() const { return unitId_; }
  bool isLoaded() const { return loaded_; }
  bool isVisible() const { return loaded_ && !hidden_ && !destroyed_; }
  bool isDestroyed() const { return destroyed_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  // The rectangle in density-independent units from the screen's top-left corner (worked out at
  // creation for custom views, at load for adaptive ones).
  int x() const { return x_; }
  int y() const { return y_; }
  int width() const { return width_; }
  int height() const { return height_; }

  AdEvent<> OnAdLoaded;
  AdEvent<std::string> OnAdFailedToLoad;

 private:
  friend class AdNetwork;
  friend class AdvertSdk;
  std::weak_ptr<AdNetwork> network_;
  std::string unitId_;
  AdSize size_;
  AdPosition position_ = AdPosition::Top;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  bool loaded_ = false, hidden_ = false, destroyed_ = false;
  int loadTicket_ = 0;
  int serial_ = 0;
};

// The network as an engine system: engine.System<AdvertSdk>().
class AdvertSdk : public EngineSystem {
 public:
  explicit AdvertSdk(Engine& engine);
  ~AdvertSdk() override;

  void Configure(const AdNetworkSettings& settings);
  const AdNetworkSettings& settings() const;
  void SetHouseCreatives(std::function<HouseCreative(int showIndex)> source);

  // The completion comes once per call, after the latency, with every adapter's state.
  void Initialize(std::function<void(const AdapterStatusMap&)> onComplete);
  bool initialized() const;

  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId);
  std::shared_ptr<RewardedAd> RewardedVideo();
  // x, y are read for AdPosition::Custom only.
  std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position, int x = 0,
                                           int y = 0);

  // What the network was asked, in order; the automation protocol reads the same.
  const std::vector<AdLoadRecord>& loads() const;
  int initializeCalls() const;
  // A full-screen advert (interstitial or rewarded video) is on screen.
  bool fullScreenShowing() const;
  bool fullScreenClosable() const;
  // The viewer closes the full-screen advert (what its close button does); false when none is
  // up or its close button is not there yet.
  bool CloseFullScreen();
  // Banner views alive (not destroyed), in creation order.
  std::vector<std::shared_ptr<BannerView>> banners() const;
  // How far down from the screen's top edge visible top banners reach, in pixels (0 without one):
  // what the app keeps clear of controls.
  float TopInsetPixels() const;
  // Pixels per density-independent unit on this screen.
  static float PixelsPerDp();

 private:
  std::shared_ptr<AdNetwork> net_;
};

}  // namespace mech

MECH_ENUM_NAMES(mech::AdFormat, "Banner", "Interstitial", "Rewarded")
