#pragma once
// What the simulated advert network puts on the screen: banner views at their rectangles on a
// pixel-exact canvas, and a full-screen house advert with its close button over everything. The
// objects survive scene loads; headless they exist all the same, for the automation protocol.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/core/binding.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/services/advert_sdk.h"

namespace mech {

class Text;

// On each banner view's object: where the view stands, in density-independent units.
class BannerSlot final : public Behaviour {
  MECH_COMPONENT(BannerSlot, Behaviour)

 public:
  BannerSlot() { SetThinks(false); }
  std::string unitId;
  bool adaptive = false;
  bool loaded = false;
  bool visible = false;
  int dpX = 0, dpY = 0, dpWidth = 0, dpHeight = 0;
  static void Bind(TypeBinder<BannerSlot>& b);
};

// On the banner canvas: the network's state as the automation protocol reads it.
class AdvertNetworkView final : public Behaviour {
  MECH_COMPONENT(AdvertNetworkView, Behaviour)

 public:
  AdvertNetworkView() { SetThinks(false); }
  static void Bind(TypeBinder<AdvertNetworkView>& b);
};

class AdvertLayer {
 public:
  explicit AdvertLayer(Engine& engine) : engine_(engine) {}
  // Builds the two canvases once; later calls do nothing.
  void Ensure();
  void ShowBanner(int serial, const BannerView& view, const HouseCreative& creative);
  void RemoveBanner(int serial);
  // `rewarded` adds the reward line; the close button starts hidden.
  void ShowFullScreen(const HouseCreative& creative, bool rewarded, std::function<void()> onClose);
  void SetFullScreenStatus(const std::string& closeCountdown, bool closable, const std::string& rewardLine);
  void HideFullScreen();

 private:
  Engine& engine_;
  Ref<GameObject> banners_, fullScreen_, overlay_, closeButton_;
  Ref<Text> closeCountdown_, rewardLine_;
  // Each banner view's object by the view's serial.
  std::map<int, Ref<GameObject>> bannerObjects_;
  // What the full-screen advert shows now: the network reports it every frame, the UI changes
  // only when it does.
  struct Status {
    std::string countdown;
    bool closable = false;
    std::string rewardLine;
    bool operator==(const Status&) const = default;
  };
  std::optional<Status> status_;
};

}  // namespace mech
