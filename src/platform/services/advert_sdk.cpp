/*
 * Runs a simulated advert network in which loads, events and full-screen adverts are driven from
 * one queue. Ad objects pass their loads to a shared AdNetwork, which decides the answer at once
 * but queues its delivery. An input-phase hook runs the due callbacks and then advances the
 * full-screen advert's timers. Ads point weakly at the network and queued callbacks point weakly
 * at ads, so either may go first. Loads are refused until the completion queued by Initialize has
 * run.
 */
#include "platform/services/advert_sdk.h"

#include <algorithm>
#include <cmath>

#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/services/advert_network.h"

namespace mech {
namespace {

// HoldGame also compares the scale with this exact value to tell its own hold from a scale the
// game has set.
constexpr double kHeldTimeScale = 1e-6;  // not 0: game code may divide by it

// splitmix64: a well-mixed number from a counter, so the n-th load's answer depends on the seed
// and n alone.
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

std::string Describe(AdFormat format, const std::string& unitId, const AdRequest& request) {
  std::string extras = request.DescribeExtras();
  return std::string(AdFormatName(format)) + " \"" + unitId + "\"" + (extras.empty() ? "" : " " + extras);
}

}  // namespace

// Joins the pairs with single spaces, for example "a=1 b=2". No extras give an empty string, which
// Describe uses to leave out the separator.
std::string AdRequest::DescribeExtras() const {
  std::string out;
  for (auto& [k, v] : extras) out += (out.empty() ? "" : " ") + k + "=" + v;
  return out;
}

const char* AdFormatName(AdFormat f) { return EnumName(f); }

// ---------------------------------------------------------------- the network

AdNetwork::AdNetwork(Engine& e) : engine(e), layer(e) {
  // Pump runs before TickFullScreen, so a reward or close event posted by the tick waits for the
  // next input phase.
  hook_ = engine.AddHook(Phase::Input, -100, [this] {
    Pump();
    TickFullScreen();
  });
}

AdNetwork::~AdNetwork() {
  // The engine may be gone or replaced by now, so its address is compared with the current one
  // before the reference is used.
  if (Engine* current = Engine::TryGet(); current == &engine) engine.RemoveHook(hook_);
}

double AdNetwork::Now() const { return engine.time().realTime; }

void AdNetwork::Post(double delay, std::function<void()> fn) {
  // A negative delay counts as 0. The rising order number lets Pump keep posting order between
  // entries due at the same moment.
  queue_.push_back({Now() + std::max(0.0, delay), order_++, std::move(fn)});
}

void AdNetwork::Pump() {
  // Due answers in the order they came due (ties: the order they were posted). An answer may
  // post more; those wait for a later frame even when due at once, like a real callback would.
  double now = Now();
  // Due entries leave queue_ before any of them runs, because a callback may call Post and grow
  // the vector during the loop.
  std::vector<Pending> due;
  for (auto it = queue_.begin(); it != queue_.end();) {
    if (it->due <= now + 1e-9) {
      due.push_back(std::move(*it));
      it = queue_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(),
            [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (auto& p : due) p.fn();
}

std::optional<std::string> AdNetwork::Answer(AdFormat format, const std::string& unitId, const AdRequest& request) {
  if (!initialized) {
    Log::Info("Advert network: refused a " + Describe(format, unitId, request) + " request before initialisation");
    return std::string(kAdErrorNotInitialised);
  }
  // Requests with an empty unit id are recorded too; those refused before initialisation are not.
  loads.push_back({format, unitId, request});
  Log::Info("Advert network: " + Describe(format, unitId, request) + " requested");
  if (unitId.empty()) return std::string(kAdErrorInvalidUnit);
  // Only loads that reach the roll advance the counter, so a refused or invalid request does not
  // shift the answers of later ones.
  uint64_t n = answered_++;
  // Dropping 11 bits leaves 53, which a double holds exactly, and scaling by 2^-53 gives a roll
  // from 0 up to but not including 1. A fill rate of 1 therefore fills every roll and 0 fills
  // none.
  double roll = static_cast<double>(Mix(settings.failureSeed * 0x100000001B3ull + n) >> 11) * 0x1.0p-53;
  if (roll < settings.fillRate) return std::nullopt;
  return std::string(kAdErrorNoFill);
}

HouseCreative AdNetwork::FallbackCreative() {
  HouseCreative c;
  c.headline = "Your game here";
  c.body = "This space is free";
  c.callToAction = "OK";
  return c;
}

HouseCreative AdNetwork::NextCreative() {
  // Banner redraws and full-screen shows share this index, so a banner drawn between two
  // interstitials uses up a number.
  int index = shows_++;
  return creatives ? creatives(index) : FallbackCreative();
}

void AdNetwork::ShowInterstitial(const std::shared_ptr<InterstitialAd>& ad) {
  if (showing != FullScreen::None) {
    Log::Info("Advert network: a full-screen advert is already showing");
    return;
  }
  ad->loaded_ = false;  // a shown advert is used up
  showing = FullScreen::Interstitial;
  shownInterstitial_ = ad;
  closable = false;
  shownAt_ = Now();
  HoldGame(true);
  // The layer belongs to the network, so a strong pointer in the close callback could keep the
  // network alive through its own member.
  layer.ShowFullScreen(NextCreative(), false, [w = weak_from_this()] {
    if (auto n = w.lock()) n->Close();
  });
  std::weak_ptr<InterstitialAd> weak = ad;
  // Posted rather than fired here, so the handler runs from Pump and not inside the caller's Show.
  Post(0.0, [weak] {
    if (auto a = weak.lock(); a && !a->destroyed_) a->OnAdOpening.Fire();
  });
  // Sets the countdown and close button now instead of leaving them unset until the next input
  // phase.
  TickFullScreen();
}

void AdNetwork::ShowRewarded() {
  if (showing != FullScreen::None) {
    Log::Info("Advert network: a full-screen advert is already showing");
    return;
  }
  rewarded->loaded_ = false;
  showing = FullScreen::Rewarded;
  closable = false;
  // Stays true until TickFullScreen posts the reward, which limits each showing to one reward.
  rewardDue_ = true;
  shownAt_ = Now();
  HoldGame(true);
  layer.ShowFullScreen(NextCreative(), true, [w = weak_from_this()] {
    if (auto n = w.lock()) n->Close();
  });
  TickFullScreen();
}

void AdNetwork::HoldGame(bool on) {
  // Safe to repeat each frame while an advert is up. With the game at 1.0, the first call saves
  // 1.0 and sets the held scale; if the game then sets 0.5, the next call saves 0.5 and holds
  // again, and the close restores 0.5.
  double& scale = engine.time().timeScale;
  if (on && settings.holdGameBehindFullScreen) {
    // Whatever the game sets while the advert is up is what it gets back at the close.
    if (!holding_ || scale != kHeldTimeScale) heldScale_ = scale;
    holding_ = true;
    // Release depends on holding_ and not on the setting, so switching the setting off during an
    // advert still gives the scale back.
    scale = kHeldTimeScale;
  } else if (!on && holding_) {
    holding_ = false;
    // A different value here was set by the game since the last tick, so it stands.
    if (scale == kHeldTimeScale) scale = heldScale_;
  }
}

void AdNetwork::TickFullScreen() {
  if (showing == FullScreen::None) return;
  HoldGame(true);
  double shown = Now() - shownAt_;
  std::string rewardLine;
  double closeAt = settings.closeButtonDelay;
  if (showing == FullScreen::Rewarded) {
    // A rewarded video cannot be closed before its reward is due: with a delay of 3 and a reward
    // at 5, the button comes at 5.
    closeAt = std::max(closeAt, settings.rewardAfter);
    if (rewardDue_ && shown >= settings.rewardAfter - 1e-9) {
      rewardDue_ = false;
      // The reward comes from the network like every other answer: on the main thread, next pump.
      Post(0.0, [r = std::weak_ptr<RewardedAd>(rewarded)] {
        if (auto ad = r.lock()) ad->OnAdRewarded.Fire(Reward{});
      });
    }
    rewardLine = rewardDue_
                     ? "Reward in " + std::to_string(static_cast<int>(std::ceil(settings.rewardAfter - shown))) + " s"
                     : "Reward earned";
  }
  closable = shown >= closeAt - 1e-9;
  // Rounds up, so with closeAt 3 and 0.4 seconds shown the text is "3", and it never reads "0"
  // while the button is still hidden.
  std::string countdown = closable ? "" : std::to_string(static_cast<int>(std::ceil(closeAt - shown)));
  layer.SetFullScreenStatus(countdown, closable, rewardLine);
  // An autoClose shorter than closeAt waits for closeAt, since Close refuses earlier. The reward
  // was posted above, so its event is delivered before the closed event.
  if (closable && settings.autoClose > 0.0 && shown >= std::max(closeAt, settings.autoClose) - 1e-9) Close();
}

bool AdNetwork::Close() {
  if (showing == FullScreen::None || !closable) return false;
  FullScreen was = showing;
  // The state is cleared before the closed event is posted, so a handler of that event can show
  // another advert.
  showing = FullScreen::None;
  closable = false;
  HoldGame(false);
  layer.HideFullScreen();
  if (was == FullScreen::Interstitial) {
    Post(0.0, [w = shownInterstitial_] {
      if (auto a = w.lock(); a && !a->destroyed_) a->OnAdClosed.Fire();
    });
    shownInterstitial_.reset();
  } else {
    Post(0.0, [r = std::weak_ptr<RewardedAd>(rewarded)] {
      if (auto ad = r.lock()) ad->OnAdClosed.Fire();
    });
  }
  return true;
}

// Draws a visible view and removes one that is hidden or not loaded. Each drawing takes a new
// creative.
void AdNetwork::Redraw(BannerView& view) {
  if (view.destroyed_) return;
  if (!view.isVisible()) {
    layer.RemoveBanner(view.serial_);
    return;
  }
  layer.ShowBanner(view.serial_, view, NextCreative());
}

// Destroy marks the view before calling this, and Redraw ignores destroyed views, so the removal
// needs its own path.
void AdNetwork::Forget(BannerView& view) { layer.RemoveBanner(view.serial_); }

// ---------------------------------------------------------------- formats

template <class Ad, class Filled>
void AdNetwork::AnswerLoad(Ad& ad, AdFormat format, const std::string& unitId, const AdRequest& request,
                           Filled filled) {
  // Each load outdates the one before: after two quick loads the ticket is 2, and the answer
  // carrying 1 is dropped.
  int ticket = ++ad.loadTicket_;
  auto answer = Answer(format, unitId, request);
  // The answer is fixed at request time, so an initialise that completes before delivery does not
  // turn a refusal into a fill.
  Post(initialized ? settings.latency : 0.0, [w = ad.weak_from_this(), ticket, answer, filled] {
    auto self = w.lock();
    if (!self || ticket != self->loadTicket_) return;
    // RewardedAd has no destroyed_ member, so this check is compiled only for ad types that do.
    if constexpr (requires { self->destroyed_; })
      if (self->destroyed_) return;
    if (answer)
      self->OnAdFailedToLoad.Fire(*answer);
    else
      filled(*self);
  });
}

void InterstitialAd::LoadAd(const AdRequest& request) {
  auto net = network_.lock();
  if (!net || destroyed_) return;
  loaded_ = false;
  net->AnswerLoad(*this, AdFormat::Interstitial, unitId_, request, [](InterstitialAd& ad) {
    ad.loaded_ = true;
    ad.OnAdLoaded.Fire();
  });
}

void InterstitialAd::Show() {
  auto net = network_.lock();
  if (!net || destroyed_) return;
  if (!loaded_) {
    Log::Info("Advert network: the interstitial \"" + unitId_ + "\" is not loaded; nothing to show");
    return;
  }
  net->ShowInterstitial(shared_from_this());
}

// An interstitial already on screen stays up until Close, but its pending and later events are
// suppressed.
void InterstitialAd::Destroy() {
  destroyed_ = true;
  loaded_ = false;
}

void RewardedAd::LoadAd(const AdRequest& request, const std::string& unitId) {
  auto net = network_.lock();
  if (!net) return;
  loaded_ = false;
  net->AnswerLoad(*this, AdFormat::Rewarded, unitId, request, [](RewardedAd& ad) {
    ad.loaded_ = true;
    ad.OnAdLoaded.Fire();
  });
}

void RewardedAd::Show() {
  auto net = network_.lock();
  if (!net) return;
  if (!loaded_) {
    Log::Info("Advert network: the rewarded video is not loaded; nothing to show");
    return;
  }
  net->ShowRewarded();
}

void BannerView::LoadAd(const AdRequest& request) {
  auto net = network_.lock();
  if (!net || destroyed_) return;
  // Unlike the other formats, loaded_ is not cleared here, so a banner already showing stays up
  // while the new load is pending or if it fails.
  net->AnswerLoad(*this, AdFormat::Banner, unitId_, request, [](BannerView& view) {
    auto n = view.network_.lock();
    if (!n) return;
    if (view.size_.adaptiveFullWidth) {
      // Full width, and a height that grows with the screen within the usual 50 to 90.
      float ppd = AdvertSdk::PixelsPerDp();
      // On a 1920 by 1080 screen at 320 dpi, ppd is 2 and the screen is 960 by 540 units; 15% of
      // 540 gives a height of 81, and a bottom banner starts at 459.
      int widthDp = static_cast<int>(static_cast<float>(Screen::width()) / ppd);
      int heightDp = static_cast<int>(static_cast<float>(Screen::height()) / ppd);
      view.width_ = widthDp;
      view.height_ = std::clamp(static_cast<int>(std::lround(heightDp * 0.15)), 50, 90);
      view.x_ = 0;
      view.y_ = view.position_ == AdPosition::Bottom ? heightDp - view.height_ : 0;
    }
    // Must be set before Redraw, which removes a view that is not loaded.
    view.loaded_ = true;
    n->Redraw(view);
    view.OnAdLoaded.Fire();
  });
}

// The load is kept, so Show can draw the banner again without a request. Hiding before the answer
// arrives also holds when it fills.
void BannerView::Hide() {
  hidden_ = true;
  if (auto net = network_.lock()) net->Redraw(*this);
}

void BannerView::Show() {
  hidden_ = false;
  if (auto net = network_.lock()) net->Redraw(*this);
}

void BannerView::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  loaded_ = false;
  if (auto net = network_.lock()) net->Forget(*this);
}

// ---------------------------------------------------------------- the system

AdvertSdk::AdvertSdk(Engine& engine) : net_(std::make_shared<AdNetwork>(engine)) {
  net_->rewarded = std::make_shared<RewardedAd>();
  // The link back is weak because the network owns this ad; a strong one would keep both alive for
  // good.
  net_->rewarded->network_ = net_;
}

AdvertSdk::~AdvertSdk() = default;

// Answers already queued keep their old due time, while a full-screen advert on screen follows the
// new timings from its next tick.
void AdvertSdk::Configure(const AdNetworkSettings& settings) {
  net_->settings = settings;
  net_->settings.fillRate = std::clamp(settings.fillRate, 0.0, 1.0);
  net_->settings.latency = std::max(0.0, settings.latency);
  net_->layer.Ensure();
}

const AdNetworkSettings& AdvertSdk::settings() const { return net_->settings; }

void AdvertSdk::SetHouseCreatives(std::function<HouseCreative(int)> source) { net_->creatives = std::move(source); }

void AdvertSdk::Initialize(std::function<void(const AdapterStatusMap&)> onComplete) {
  net_->initializeCalls++;
  net_->layer.Ensure();
  Log::Info("Advert network: initialising " + std::to_string(net_->settings.adapters.size()) + " adapters");
  net_->Post(net_->settings.latency, [w = std::weak_ptr<AdNetwork>(net_), done = std::move(onComplete)] {
    auto net = w.lock();
    if (!net) return;
    AdapterStatusMap map;
    for (auto& [name, ready] : net->settings.adapters)
      map[name] = AdapterStatus{ready ? AdapterState::Ready : AdapterState::NotReady,
                                ready ? "Ready" : "Adapter did not start (simulated)"};
    // Set before the completion runs, so loads started inside it are accepted.
    net->initialized = true;
    if (done) done(map);
  });
}

bool AdvertSdk::initialized() const { return net_->initialized; }

std::shared_ptr<InterstitialAd> AdvertSdk::CreateInterstitial(const std::string& unitId) {
  auto ad = std::make_shared<InterstitialAd>();
  ad->network_ = net_;
  ad->unitId_ = unitId;
  return ad;
}

std::shared_ptr<RewardedAd> AdvertSdk::RewardedVideo() { return net_->rewarded; }

std::shared_ptr<BannerView> AdvertSdk::CreateBanner(const std::string& unitId, AdSize size, AdPosition position, int x,
                                                    int y) {
  net_->layer.Ensure();
  auto view = std::make_shared<BannerView>();
  view->network_ = net_;
  view->unitId_ = unitId;
  view->size_ = size;
  // An adaptive banner has no custom place, so Custom becomes Top and x and y are ignored.
  view->position_ = size.adaptiveFullWidth ? (position == AdPosition::Custom ? AdPosition::Top : position) : position;
  view->serial_ = net_->nextBannerSerial++;
  if (!size.adaptiveFullWidth) {
    view->width_ = size.width;
    view->height_ = size.height;
    view->x_ = position == AdPosition::Custom ? x : 0;
    view->y_ = position == AdPosition::Custom ? y : 0;
  }
  // Pruning here keeps the list from growing with dead views, and erasing preserves the creation
  // order that banners() reports.
  std::erase_if(net_->bannerViews, [](const std::weak_ptr<BannerView>& w) {
    auto v = w.lock();
    return !v || v->isDestroyed();
  });
  net_->bannerViews.push_back(view);
  return view;
}

const std::vector<AdLoadRecord>& AdvertSdk::loads() const { return net_->loads; }
int AdvertSdk::initializeCalls() const { return net_->initializeCalls; }
bool AdvertSdk::fullScreenShowing() const { return net_->showing != AdNetwork::FullScreen::None; }
bool AdvertSdk::fullScreenClosable() const { return net_->closable; }
bool AdvertSdk::CloseFullScreen() { return net_->Close(); }

std::vector<std::shared_ptr<BannerView>> AdvertSdk::banners() const {
  std::vector<std::shared_ptr<BannerView>> out;
  for (auto& w : net_->bannerViews)
    if (auto v = w.lock(); v && !v->isDestroyed()) out.push_back(v);
  return out;
}

// Takes the lowest bottom edge rather than a sum: two top banners at y 0, 50 and 90 units high,
// give 90 units, or 180 pixels at 320 dpi.
float AdvertSdk::TopInsetPixels() const {
  // Asked every frame by the HUD's safe area: walk the live views in place rather than copy them.
  int bottom = 0;
  for (auto& w : net_->bannerViews)
    if (auto v = w.lock(); v && !v->isDestroyed() && v->isVisible() && v->position() == AdPosition::Top)
      bottom = std::max(bottom, v->y() + v->height());
  return static_cast<float>(bottom) * PixelsPerDp();
}

// 160 dpi gives one pixel per unit. The floor of 1 dpi keeps the result above zero, as adaptive
// banner loads divide by it.
float AdvertSdk::PixelsPerDp() { return std::max(1.0f, Screen::dpi()) / 160.0f; }

}  // namespace mech
