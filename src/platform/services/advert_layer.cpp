/*
 * Builds the house adverts out of the engine's own UI objects and takes them down again. Two root
 * canvases, made on first need and kept across scene loads, carry everything: banners hang under
 * one, keyed by serial, and the single full-screen overlay hangs under the other. The small
 * helpers at the top place the boxes, texts and figures beneath them. A full-screen advert starts
 * with an empty countdown and its close button hidden, so SetFullScreenStatus has to follow
 * ShowFullScreen. The two Bind functions expose a banner's data and the SDK's state by name.
 */
#include "platform/services/advert_layer.h"

#include <algorithm>

#include "platform/core/binding_json.h"
#include "platform/core/game_object.h"
#include "platform/services/advert_network.h"
#include "platform/ui/ui.h"

namespace mech {
namespace {

constexpr int kUiLayer = 5;  // the usual UI layer
constexpr Color kNight{0.03f, 0.04f, 0.09f, 1.0f};
constexpr Color kBand{0.07f, 0.09f, 0.19f, 1.0f};
constexpr Color kCard{0.11f, 0.13f, 0.23f, 1.0f};
constexpr Color kGold{1.0f, 0.78f, 0.16f, 1.0f};
constexpr Color kOrange{1.0f, 0.56f, 0.1f, 1.0f};
constexpr Color kGreen{0.16f, 0.78f, 0.34f, 1.0f};
constexpr Color kInk{0.06f, 0.06f, 0.08f, 1.0f};
constexpr Color kMist{0.78f, 0.82f, 0.92f, 1.0f};

// Both anchors are the same point, so `size` is the real size and `pos` the offset from that point
// of the parent. Y grows upwards: under a top anchor, a negative y moves the object down into its
// parent.
GameObject& Node(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
  GameObject& go = parent.engine().CreateObject(name, &parent.transform());
  go.SetLayer(kUiLayer);
  auto& r = go.AddComponent<RectTransform>();
  r.SetAnchors(anchor, anchor);
  r.pivot = pivot;
  r.SetAnchoredPosition(pos);
  r.sizeDelta = size;
  return go;
}

GameObject& Box(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, Color color,
                const std::string& sprite = "") {
  GameObject& go = Node(parent, name, anchor, {0.5f, 0.5f}, pos, size);
  auto& img = go.AddComponent<Image>();
  img.color = color;
  img.sprite.name = sprite;
  return go;
}

// Stretches over the whole parent: with the anchors at opposite corners, sizeDelta is what is
// added to the parent's size, here nothing.
GameObject& Fill(GameObject& parent, const std::string& name, Color color) {
  GameObject& go = Node(parent, name, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  go.GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
  go.AddComponent<Image>().color = color;
  return go;
}

Text& Words(GameObject& parent, const std::string& name, const std::string& text, int size, Vec2 anchor, Vec2 pos,
            Vec2 box, Color color, TextAnchor align = TextAnchor::MiddleCenter, bool bold = false) {
  GameObject& go = Node(parent, name, anchor, {0.5f, 0.5f}, pos, box);
  auto& t = go.AddComponent<Text>();
  t.text = text;
  t.fontSize = size;
  t.color = color;
  t.alignment = align;
  // Text takes no clicks, so one on the "X" of the close button reaches the button behind it.
  t.raycastTarget = false;
  if (bold) t.font = "Bold";
  return t;
}

// A robot in a skin's colours, built from blocks: the house advert's picture of what the skin
// looks like. `s` is the height of the figure.
void Figure(GameObject& parent, const HouseCreativeItem& item, Vec2 at, float s) {
  GameObject& f = Node(parent, "Figure", {0.5f, 0.5f}, {0.5f, 0.5f}, at, {s * 0.8f, s});
  // Positions and sizes are fractions of the figure's height, measured from its centre. With s =
  // 200 the torso is a 68-unit square whose centre lies 8 units above the middle, and the feet, at
  // -0.47 and 0.06 high, end exactly on the lower edge at -100. Parts listed later are drawn over
  // earlier ones, so the glow comes first and the visor after the head.
  auto part = [&](const char* name, float x, float y, float w, float h, Color c, const char* sprite = "Round") {
    Box(f, name, {0.5f, 0.5f}, {x * s, y * s}, {w * s, h * s}, c, sprite);
  };
  // WithAlpha puts the darker shade back to full opacity, whatever the multiplication does to
  // alpha.
  Color dark = WithAlpha(item.secondary * 0.6f, 1.0f);
  part("Glow", 0.0f, 0.02f, 0.78f, 0.78f, WithAlpha(item.accent, 0.16f), "Circle");
  part("LegL", -0.09f, -0.3f, 0.11f, 0.34f, item.secondary);
  part("LegR", 0.09f, -0.3f, 0.11f, 0.34f, item.secondary);
  part("FootL", -0.1f, -0.47f, 0.16f, 0.06f, dark);
  part("FootR", 0.1f, -0.47f, 0.16f, 0.06f, dark);
  part("ArmL", -0.25f, 0.03f, 0.1f, 0.32f, item.secondary);
  part("ArmR", 0.25f, 0.03f, 0.1f, 0.32f, item.secondary);
  part("ShoulderL", -0.22f, 0.17f, 0.16f, 0.1f, item.primary);
  part("ShoulderR", 0.22f, 0.17f, 0.16f, 0.1f, item.primary);
  part("Torso", 0.0f, 0.04f, 0.34f, 0.34f, item.primary);
  part("Core", 0.0f, 0.06f, 0.1f, 0.1f, item.accent, "Circle");
  part("Hips", 0.0f, -0.14f, 0.24f, 0.08f, dark);
  part("Head", 0.0f, 0.31f, 0.18f, 0.15f, item.primary);
  part("Visor", 0.0f, 0.31f, 0.13f, 0.045f, item.accent, "");
}

}  // namespace

// These values are a snapshot that ShowBanner copies from the view; a later change to the view
// shows here only after another ShowBanner.
void BannerSlot::Bind(TypeBinder<BannerSlot>& b) {
  b.Field("unitId", &BannerSlot::unitId)
      .Field("adaptive", &BannerSlot::adaptive)
      .Field("loaded", &BannerSlot::loaded)
      .Field("visible", &BannerSlot::visible)
      .Field("dpX", &BannerSlot::dpX)
      .Field("dpY", &BannerSlot::dpY)
      .Field("dpWidth", &BannerSlot::dpWidth)
      .Field("dpHeight", &BannerSlot::dpHeight);
}

void AdvertNetworkView::Bind(TypeBinder<AdvertNetworkView>& b) {
  // The SDK is looked up at each read instead of being captured as a pointer, so a binding follows
  // whichever engine is current.
  auto sdk = [] { return &Engine::Get().System<AdvertSdk>(); };
  b.ReadOnly("initialized", [sdk](AdvertNetworkView&) { return sdk()->initialized(); });
  b.ReadOnly("initializeCalls", [sdk](AdvertNetworkView&) { return sdk()->initializeCalls(); });
  b.ReadOnly("requests", [sdk](AdvertNetworkView&) { return static_cast<int>(sdk()->loads().size()); });
  // Each request as "Format "unit" key=value...", in order.
  b.ReadOnly("requestLog", [sdk](AdvertNetworkView&) {
    std::vector<std::string> out;
    for (auto& l : sdk()->loads()) {
      std::string extras = l.request.DescribeExtras();
      // The separating space is added only when there are extras, so an entry without them ends at
      // the closing quote.
      out.push_back(std::string(AdFormatName(l.format)) + " \"" + l.unitId + "\"" +
                    (extras.empty() ? "" : " " + extras));
    }
    return out;
  });
  b.ReadOnly("fullScreenShowing", [sdk](AdvertNetworkView&) { return sdk()->fullScreenShowing(); });
  b.ReadOnly("fullScreenClosable", [sdk](AdvertNetworkView&) { return sdk()->fullScreenClosable(); });
  b.ReadOnly("bannersVisible", [sdk](AdvertNetworkView&) {
    int n = 0;
    for (auto& v : sdk()->banners()) n += v->isVisible() ? 1 : 0;
    return n;
  });
  b.OpFn<bool>("CloseAdvert",
               std::function<bool(AdvertNetworkView&)>([sdk](AdvertNetworkView&) { return sdk()->CloseFullScreen(); }));
}

// Both Show methods call this first, so no canvas exists until an advert is shown, and later calls
// return at once.
void AdvertLayer::Ensure() {
  if (banners_ && fullScreen_) return;
  // Banners: one canvas unit is one pixel, so a view's rectangle is exactly where the network put it.
  GameObject& b = engine_.CreateObject("AdvertNetwork");
  b.SetLayer(kUiLayer);
  auto& bc = b.AddComponent<Canvas>();
  // Below the full-screen canvas's 1000, so a full-screen advert covers the banners.
  bc.sortingOrder = 900;
  auto& bs = b.AddComponent<CanvasScaler>();
  bs.uiScaleMode = ScaleMode::ConstantPixelSize;
  b.AddComponent<RectTransform>();
  b.AddComponent<AdvertNetworkView>();
  engine_.DontDestroyOnLoad(b);
  banners_ = Ref<GameObject>(&b);

  // The full-screen advert: laid out for 1280 x 720 and scaled to the screen, over everything.
  GameObject& f = engine_.CreateObject("AdvertFullScreen");
  f.SetLayer(kUiLayer);
  auto& fc = f.AddComponent<Canvas>();
  fc.sortingOrder = 1000;
  auto& fs = f.AddComponent<CanvasScaler>();
  fs.referenceResolution = {1280.0f, 720.0f};
  // Width and height weigh equally in the scale. On a 2560 x 1440 screen both ratios are 2, so a
  // 230-unit card is 460 pixels wide.
  fs.matchWidthOrHeight = 0.5f;
  f.AddComponent<RectTransform>();
  engine_.DontDestroyOnLoad(f);
  fullScreen_ = Ref<GameObject>(&f);
}

// An unknown serial is ignored. The map entry goes at once although the object lives until the end
// of the frame, so ShowBanner can reuse the serial straight away.
void AdvertLayer::RemoveBanner(int serial) {
  auto it = bannerObjects_.find(serial);
  if (it == bannerObjects_.end()) return;
  // Destroyed at the end of the frame: a click on the view may be what removes it.
  if (GameObject* go = it->second.get(); go && !go->destroyRequested()) engine_.Destroy(go);
  bannerObjects_.erase(it);
}

// Rebuilds the banner from nothing each time, so calling it again for a serial replaces the old
// picture.
void AdvertLayer::ShowBanner(int serial, const BannerView& view, const HouseCreative& creative) {
  Ensure();
  RemoveBanner(serial);
  float ppd = AdvertSdk::PixelsPerDp();
  Vec2 size{static_cast<float>(view.width()) * ppd, static_cast<float>(view.height()) * ppd};
  // The view is placed in dp from the top left with y downwards, hence the top-left anchor and
  // pivot and the negated y. At 2 pixels per dp, a 320 x 50 view at (0, 100) becomes 640 x 100
  // pixels at (0, -200).
  GameObject& go = Node(*banners_, "Banner" + std::to_string(serial), {0, 1}, {0, 1},
                        {static_cast<float>(view.x()) * ppd, -static_cast<float>(view.y()) * ppd}, size);
  bannerObjects_[serial] = Ref<GameObject>(&go);
  auto& slot = go.AddComponent<BannerSlot>();
  slot.unitId = view.unitId();
  slot.adaptive = view.size().adaptiveFullWidth;
  slot.loaded = view.isLoaded();
  slot.visible = view.isVisible();
  slot.dpX = view.x();
  slot.dpY = view.y();
  slot.dpWidth = view.width();
  slot.dpHeight = view.height();
  go.AddComponent<Image>().color = kBand;
  GameObject& inner = Fill(go, "Frame", kNight);
  // Smaller than the slot by 4 pixels in each direction, which leaves a 2-pixel border of the band
  // colour all round.
  inner.GetComponent<RectTransform>()->sizeDelta = {-4, -4};
  Box(go, "AdBadge", {0, 1}, {16, -11}, {26, 16}, kGold);
  Words(go, "AdTag", "Ad", 11, {0, 1}, {16, -11}, {26, 16}, kInk, TextAnchor::MiddleCenter, true);

  // The serial picks the skin, so a banner keeps its skin when it is rebuilt from the same list:
  // serial 7 with three items takes index 1. Without items the banner has words only.
  const HouseCreativeItem* item =
      creative.items.empty() ? nullptr : &creative.items[static_cast<size_t>(serial) % creative.items.size()];
  // A 300 x 250 banner is tall, since 250 is more than 180; a 320 x 50 one is a strip, since 50 is
  // less than 192.
  bool tall = size.y > size.x * 0.6f;
  if (tall) {
    // A big square banner: the skin standing in the middle, its name and the call to action.
    float h = size.y;
    Words(go, "Brand", creative.brand, static_cast<int>(std::clamp(h * 0.07f, 10.0f, 30.0f)), {0.5f, 1}, {0, -h * 0.1f},
          {size.x - 20, h * 0.1f}, kOrange, TextAnchor::MiddleCenter, true);
    if (item) {
      // Measured from the bottom edge, the button takes 0.05 to 0.15 of the height, the name 0.18
      // to 0.26, the figure 0.27 to 0.77 and the brand 0.85 to 0.95. Changing one share can make
      // neighbours overlap.
      Figure(go, *item, {0, h * 0.02f}, h * 0.5f);
      Words(go, "Item", item->name, static_cast<int>(std::clamp(h * 0.055f, 9.0f, 24.0f)), {0.5f, 0}, {0, h * 0.22f},
            {size.x - 20, h * 0.08f}, Colors::White, TextAnchor::MiddleCenter, true);
    }
    GameObject& cta = Box(go, "CallToAction", {0.5f, 0}, {0, h * 0.1f}, {size.x * 0.6f, h * 0.1f}, kGreen, "Round");
    Words(cta, "Label", creative.callToAction, static_cast<int>(std::clamp(h * 0.045f, 9.0f, 22.0f)), {0.5f, 0.5f},
          {0, 0}, {size.x * 0.6f, h * 0.1f}, Colors::White, TextAnchor::MiddleCenter, true);
  } else {
    // A strip: brand and headline on the left, a skin on the right, the call to action last.
    float h = size.y;
    // A strip 50 pixels high gets size 17 for the brand and 17 * 2 / 3 = 11 for the headline; at
    // 100 pixels the brand stops at 28. The smaller texts never go below 9.
    int big = static_cast<int>(std::clamp(h * 0.34f, 10.0f, 28.0f));
    // The text is centred at 0.2 of the width and 0.34 wide, so it runs from 0.03 to 0.37. The
    // figure stands at 0.68 and the button covers 0.84 to 0.98, which keeps the three apart.
    Words(go, "Brand", creative.brand, big, {0, 0.5f}, {size.x * 0.2f, h * 0.14f}, {size.x * 0.34f, h * 0.45f}, kOrange,
          TextAnchor::MiddleLeft, true);
    Words(go, "Headline", creative.headline, std::max(9, big * 2 / 3), {0, 0.5f}, {size.x * 0.2f, -h * 0.22f},
          {size.x * 0.34f, h * 0.4f}, kMist, TextAnchor::MiddleLeft);
    if (item) Figure(go, *item, {size.x * 0.18f, 0}, h * 0.9f);
    GameObject& cta =
        Box(go, "CallToAction", {1, 0.5f}, {-size.x * 0.09f, 0}, {size.x * 0.14f, h * 0.56f}, kGreen, "Round");
    Words(cta, "Label", creative.callToAction, std::max(9, big * 2 / 3), {0.5f, 0.5f}, {0, 0},
          {size.x * 0.14f, h * 0.56f}, Colors::White, TextAnchor::MiddleCenter, true);
  }
}

void AdvertLayer::ShowFullScreen(const HouseCreative& creative, bool rewarded, std::function<void()> onClose) {
  Ensure();
  // Only one overlay exists at a time. This also forgets the last status, so the first one set for
  // the new advert is always applied.
  HideFullScreen();
  GameObject& o = Fill(*fullScreen_, rewarded ? "RewardedVideo" : "Interstitial", kNight);
  overlay_ = Ref<GameObject>(&o);
  // Its centre is 200 below the top edge and it is 400 high, so it starts right at the top. It is
  // wider than the 1280 layout to reach the sides of wider screens too.
  Box(o, "Band", {0.5f, 1}, {0, -200}, {1600, 400}, kBand);
  Box(o, "AdBadge", {0, 1}, {46, -34}, {44, 26}, kGold);
  Words(o, "AdTag", "Ad", 16, {0, 1}, {46, -34}, {44, 26}, kInk, TextAnchor::MiddleCenter, true);
  Words(o, "Sponsor", "Sponsored  |  " + creative.brand, 16, {0, 1}, {250, -34}, {300, 26}, kMist,
        TextAnchor::MiddleLeft);
  Words(o, "Brand", creative.brand, 30, {0.5f, 1}, {0, -78}, {900, 40}, kOrange, TextAnchor::MiddleCenter, true);
  Words(o, "Headline", creative.headline, 54, {0.5f, 1}, {0, -138}, {1100, 70}, Colors::White, TextAnchor::MiddleCenter,
        true);
  Words(o, "Body", creative.body, 22, {0.5f, 1}, {0, -192}, {1000, 34}, kMist);

  size_t n = std::min<size_t>(creative.items.size(), 4);
  float cardW = 230.0f, gap = 34.0f;
  // The check on n keeps the unsigned n - 1 from wrapping round when there are no items. Four
  // cards make 4 * 230 + 3 * 34 = 1022 units, which fits the 1280 layout.
  float row = static_cast<float>(n) * cardW + static_cast<float>(n > 0 ? n - 1 : 0) * gap;
  for (size_t i = 0; i < n; i++) {
    const HouseCreativeItem& item = creative.items[i];
    // Centres the row on the screen: four cards stand at -396, -132, 132 and 396, and a single
    // card at 0.
    float x = -row * 0.5f + cardW * 0.5f + static_cast<float>(i) * (cardW + gap);
    GameObject& card = Box(o, "Card" + std::to_string(i), {0.5f, 0.5f}, {x, -40}, {cardW, 300}, kCard, "Round");
    Box(card, "Stripe", {0.5f, 1}, {0, -6}, {cardW - 40, 6}, item.accent, "Round");
    Figure(card, item, {0, 26}, 200);
    Words(card, "Name", item.name, 20, {0.5f, 0}, {0, 52}, {cardW - 16, 28}, Colors::White, TextAnchor::MiddleCenter,
          true);
    Box(card, "Coin", {0.5f, 0}, {-62, 22}, {18, 18}, kGold, "Circle");
    Words(card, "Caption", item.caption, 17, {0.5f, 0}, {14, 22}, {cardW - 70, 24}, kGold);
  }
  GameObject& cta = Box(o, "CallToAction", {0.5f, 0}, {0, 70}, {340, 74}, kGreen, "Round");
  Words(cta, "Label", creative.callToAction, 30, {0.5f, 0.5f}, {0, 0}, {340, 74}, Colors::White,
        TextAnchor::MiddleCenter, true);

  // Stays null for an interstitial, and SetFullScreenStatus then leaves the reward text out.
  rewardLine_ = Ref<Text>(rewarded ? &Words(o, "RewardLine", "", 22, {0.5f, 1}, {0, -34}, {400, 30}, kGold) : nullptr);
  // The ring and the close button share one place and size; SetFullScreenStatus shows one and
  // hides the other.
  GameObject& countdown = Box(o, "CloseCountdownRing", {1, 1}, {-50, -44}, {52, 52}, {0, 0, 0, 0.55f}, "Circle");
  closeCountdown_ = Ref<Text>(&Words(countdown, "CloseCountdown", "", 22, {0.5f, 0.5f}, {0, 0}, {52, 52}, kMist));
  GameObject& close = Box(o, "CloseButton", {1, 1}, {-50, -44}, {52, 52}, {0.94f, 0.95f, 0.98f, 0.95f}, "Circle");
  // A click only runs onClose; the overlay stays up until HideFullScreen is called.
  close.AddComponent<Button>().onClick.AddListener(std::move(onClose));
  Words(close, "Label", "X", 26, {0.5f, 0.5f}, {0, 0}, {52, 52}, kInk, TextAnchor::MiddleCenter, true);
  close.SetActive(false);
  closeButton_ = Ref<GameObject>(&close);
}

// Does nothing while no overlay is up. The refs are tested one by one because the reward line may
// not exist.
void AdvertLayer::SetFullScreenStatus(const std::string& countdown, bool closable, const std::string& rewardLine) {
  if (!overlay_) return;
  Status now{countdown, closable, rewardLine};
  // An unchanged status returns here without touching the UI, so repeated calls cost little.
  if (status_ && *status_ == now) return;
  status_ = std::move(now);
  if (closeButton_) closeButton_->SetActive(closable);
  if (closeCountdown_) {
    closeCountdown_->text = countdown;
    // The text's parent is the ring, so the number and its dark disc vanish together.
    closeCountdown_->transform().parent()->gameObject().SetActive(!closable);
  }
  if (rewardLine_) rewardLine_->text = rewardLine;
}

void AdvertLayer::HideFullScreen() {
  // At the end of the frame: the close button's own click is what gets here.
  if (overlay_) {
    // Hidden at once, because the object itself lasts until the end of the frame and would
    // otherwise still show beside a new overlay.
    overlay_->SetActive(false);
    engine_.Destroy(overlay_.get());
  }
  // Cleared now rather than when the object dies, so a status set later in the same frame cannot
  // reach the overlay being removed.
  overlay_.reset();
  status_.reset();
  closeButton_.reset();
  closeCountdown_.reset();
  rewardLine_.reset();
}

}  // namespace mech
