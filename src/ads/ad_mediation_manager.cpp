/*
 * Requests and shows interstitial, rewarded and banner adverts through the engine's AdvertSdk and
 * handles the events they send back. initilaizeAds starts the network, and its completion callback
 * creates the interstitial, takes the shared rewarded video, requests both and subscribes the
 * handlers; until then the full-screen show calls do nothing. Banners do not wait for that step:
 * each show replaces the old view with a new one. Every load uses a request from BuildRequest, so
 * m_consent at that moment decides its extras. Most handlers only log, but a closed interstitial
 * and a delivered reward also request the next advert.
 */
#include "ads/ad_mediation_manager.h"

#include "ads/rewarded_video_listener.h"
#include "platform/core/binding_json.h"

namespace mech {
namespace {

// A handler that does nothing once its manager is gone: the network may answer after a scene
// teardown or after the manager object was removed as a duplicate.
// (A handler taking `const std::string&` serves an event that passes the text by value.)
template <class... A>
std::function<void(A...)> To(AdMediationManager* m, void (AdMediationManager::*fn)(A...)) {
  // The handle is resolved when the event arrives, not when the handler is added, so the function
  // may sit in an advert's event list longer than the manager lives.
  return [self = Ref<AdMediationManager>(m), fn](A... args) {
    if (AdMediationManager* s = self.get()) (s->*fn)(args...);
  };
}

}  // namespace

AdMediationManager::~AdMediationManager() = default;

void AdMediationManager::log(const std::string& msg) { Log::Info("AdMediationManager::" + msg); }

AdvertSdk& AdMediationManager::sdk() const { return gameObject().engine().System<AdvertSdk>(); }

// ---------------------------------------------------------------- single instance

void AdMediationManager::Awake() {
  // There are three outcomes. With nobody registered, this manager registers and is kept across
  // scene loads. With another one registered, this whole game object is destroyed, not just the
  // component. If this manager is already the registered one, a lookup found it before it woke and
  // OnInstanceFound has done the work.
  AdMediationManager* registered = Cached();
  if (!registered) {
    SetInstance(this);
    gameObject().engine().DontDestroyOnLoad(gameObject());
  } else if (registered != this) {
    gameObject().engine().Destroy(&gameObject());
  }
}

void AdMediationManager::OnInstanceFound(AdMediationManager& found) {
  // Needed here as well as in Awake, because Awake skips the keep-alive call when it finds itself
  // already registered.
  found.gameObject().engine().DontDestroyOnLoad(found.gameObject());
}

void AdMediationManager::OnDestroy() {
  // The rewarded video is the network's and outlives this component.
  if (rewardBasedVideo) {
    // Clear empties the shared video's whole event lists, not just this manager's entries. A
    // duplicate destroyed from Awake does not reach this point unless it was initialised, as its
    // rewardBasedVideo is still null, so it leaves the surviving manager's handlers in place.
    rewardBasedVideo->OnAdLoaded.Clear();
    rewardBasedVideo->OnAdFailedToLoad.Clear();
    rewardBasedVideo->OnAdRewarded.Clear();
    rewardBasedVideo->OnAdClosed.Clear();
  }
}

// ---------------------------------------------------------------- requests

AdRequest AdMediationManager::BuildRequest() const {
  // With consent the request carries no extras; without it the request carries npa=1, which asks
  // for non-personalised adverts.
  AdRequest::Builder builder;
  if (!m_consent) builder.AddExtra("npa", "1");
  return builder.Build();
}

void AdMediationManager::loadInterestitialRequest() {
  // The interstitial must exist before this is called. The request is stored in a field so that
  // the binding can report the extras it was sent with.
  inter_request = BuildRequest();
  interstitial->LoadAd(inter_request);
  log("Requesting Interetitial Ad");
}

void AdMediationManager::loadRewardedRequest() {
  // The unit identifier is passed with each load because the video is the network's shared object,
  // whereas the interstitial received its identifier on creation.
  rewarded_request = BuildRequest();
  rewardBasedVideo->LoadAd(rewarded_request, RewardedID);
  log("Requesting Rewarded Ad");
}

// ---------------------------------------------------------------- initialisation

void AdMediationManager::initilaizeAds(bool consent) {
  // The flag is set only on completion, so a second call made before then still starts another
  // initialise and overwrites m_consent. The callback below sorts out which one counts.
  if (is_initialized) return;
  m_consent = consent;
  // Consent is captured by value because a later call may change m_consent before this one
  // completes. The handle covers a manager destroyed in the meantime.
  sdk().Initialize([self = Ref<AdMediationManager>(this), consent](const AdapterStatusMap& statuses) {
    AdMediationManager* m = self.get();
    if (!m) return;
    for (auto& [name, status] : statuses)
      Log::Info("Adapter: " + name +
                (status.initializationState == AdapterState::NotReady ? " not ready." : " is initialized."));
    // A second initialise still in flight when the first completed finds everything in place.
    if (m->is_initialized) return;
    // For example, initilaizeAds(true) and then initilaizeAds(false) leave m_consent false. If the
    // first call completes first, this line sets it back to true before the requests below are
    // built, and the later completion returns above.
    m->m_consent = consent;  // the first initialisation to complete decides for the rest of the run
    m->interstitial = m->sdk().CreateInterstitial(m->InterestitialID);
    m->loadInterestitialRequest();
    m->interstitial->OnAdLoaded.Add(To(m, &AdMediationManager::HandleInterstitialOnAdLoaded));
    m->interstitial->OnAdFailedToLoad.Add(To(m, &AdMediationManager::HandleInterstitialOnAdFailedToLoad));
    m->interstitial->OnAdOpening.Add(To(m, &AdMediationManager::HandleInterstitialOnAdOpened));
    m->interstitial->OnAdClosed.Add(To(m, &AdMediationManager::HandleInterstitialOnAdClosed));

    m->rewardBasedVideo = m->sdk().RewardedVideo();
    m->loadRewardedRequest();
    m->rewardBasedVideo->OnAdLoaded.Add(To(m, &AdMediationManager::HandleRewardBasedVideoLoaded));
    m->rewardBasedVideo->OnAdFailedToLoad.Add(To(m, &AdMediationManager::HandleRewardBasedVideoFailedToLoad));
    m->rewardBasedVideo->OnAdRewarded.Add(To(m, &AdMediationManager::HandleRewardBasedVideoRewarded));
    m->rewardBasedVideo->OnAdClosed.Add(To(m, &AdMediationManager::HandleRewardBasedVideoClosed));
    // Set last, once everything is in place. From here on, new calls and late completions return
    // early, so the handlers are not added a second time.
    m->is_initialized = true;
  });
}

// ---------------------------------------------------------------- banners

void AdMediationManager::DropBanner(std::shared_ptr<BannerView>& view, BannerHandlers& handlers) {
  // Handlers come off before the view is hidden and destroyed, so the teardown cannot reach this
  // manager's load handlers. The reset makes a repeated call stop at this line, which also keeps
  // the old handler numbers from being used again.
  if (!view) return;
  view->OnAdLoaded.Remove(handlers.loaded);
  view->OnAdFailedToLoad.Remove(handlers.failed);
  view->Hide();
  view->Destroy();
  view.reset();
}

void AdMediationManager::showBanner() {
  // Dropping first means that showing twice replaces the banner instead of leaving two on screen.
  // The handler numbers returned by Add are kept because DropBanner needs them to unsubscribe.
  DropBanner(bannerView, bannerHandlers_);
  bannerView = sdk().CreateBanner(BannerID, AdSize::AdaptiveFullWidth(), AdPosition::Top);
  bannerHandlers_.loaded = bannerView->OnAdLoaded.Add(To(this, &AdMediationManager::HandleOnBannerAdLoaded));
  bannerHandlers_.failed =
      bannerView->OnAdFailedToLoad.Add(To(this, &AdMediationManager::HandleOnBannerAdFailedToLoad));
  banner_request = BuildRequest();
  bannerView->LoadAd(banner_request);
}

void AdMediationManager::ShowLargeBanner(int width, int height, int posX, int posY) {
  // The big banner has its own view and handler numbers, so it can be shown, replaced or hidden
  // without touching the top banner.
  DropBanner(bigBannerView, bigBannerHandlers_);
  bigBannerView = sdk().CreateBanner(BigBannerID, AdSize::Custom(width, height), AdPosition::Custom, posX, posY);
  bigBannerHandlers_.loaded = bigBannerView->OnAdLoaded.Add(To(this, &AdMediationManager::HandleOnBigBannerAdLoaded));
  bigBannerHandlers_.failed =
      bigBannerView->OnAdFailedToLoad.Add(To(this, &AdMediationManager::HandleOnBigBannerAdFailedToLoad));
  bigBannerView_request = BuildRequest();
  bigBannerView->LoadAd(bigBannerView_request);
}

void AdMediationManager::hideBanner() { DropBanner(bannerView, bannerHandlers_); }

void AdMediationManager::hideBigBanner() { DropBanner(bigBannerView, bigBannerHandlers_); }

// ---------------------------------------------------------------- full-screen adverts

void AdMediationManager::showInterstitialAd() {
  if (!interstitial) return;  // not initialised yet: nothing to show and nothing to ask for
  if (interstitial->IsLoaded()) {
    // No request is made here; the next interstitial is requested when this one closes.
    interstitial->Show();
    return;
  }
  // A call that finds nothing ready only starts a load. The advert is not shown on arrival, since
  // the loaded handler just logs, so it waits for a later call.
  log("Interestitial Ad is not Loaded.");
  loadInterestitialRequest();
}

bool AdMediationManager::showRewardedAd(Component* callingScript) {
  // True means the video was started, not that a reward was earned; that is reported later through
  // HandleRewardBasedVideoRewarded. False means not initialised or not loaded, and in the second
  // case a load is requested.
  if (!rewardBasedVideo) return false;
  if (!rewardBasedVideo->IsLoaded()) {
    log("Cant Show Rewarded Video, Ad not Loaded Yet.");
    loadRewardedRequest();
    return false;
  }
  // A null caller keeps the listener from an earlier call, while a component that is not a
  // RewardedVideoListenrer clears it. This is settled before Show because the reward handler reads
  // the field.
  if (callingScript)
    RewardedcallbackObj =
        dynamic_cast<RewardedVideoListenrer*>(callingScript) ? Ref<Component>(callingScript) : Ref<Component>();
  rewardBasedVideo->Show();
  return true;
}

// ---------------------------------------------------------------- events

void AdMediationManager::HandleOnBannerAdLoaded() { log("HandleBannerAdLoaded event received"); }
void AdMediationManager::HandleOnBannerAdFailedToLoad(const std::string& message) {
  log("HandleBannerFailedToReceiveAd event received with message: " + message);
}
void AdMediationManager::HandleOnBigBannerAdLoaded() { log("HandleBigBannerAdLoaded event received"); }
void AdMediationManager::HandleOnBigBannerAdFailedToLoad(const std::string& message) {
  log("HandleBigBannerFailedToReceiveAd event received with message: " + message);
}
void AdMediationManager::HandleInterstitialOnAdLoaded() { log("HandleAdLoaded event received"); }
void AdMediationManager::HandleInterstitialOnAdFailedToLoad(const std::string& message) {
  log("HandleFailedToReceiveAd event received with message: " + message);
}
void AdMediationManager::HandleInterstitialOnAdOpened() { log("HandleAdOpened event received"); }
void AdMediationManager::HandleInterstitialOnAdClosed() {
  log("HandleAdClosed event received");
  // Fetches the next interstitial straight away, so that a later showInterstitialAd can find it
  // loaded.
  loadInterestitialRequest();
}
void AdMediationManager::HandleRewardBasedVideoLoaded() { log("HandleRewardBasedVideoLoaded event received"); }
void AdMediationManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  // There is no retry here; the next showRewardedAd that finds nothing loaded makes the request.
  log("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}
void AdMediationManager::HandleRewardBasedVideoClosed() { log("HandleRewardBasedVideoClosed event received"); }

void AdMediationManager::HandleRewardBasedVideoRewarded(const Reward&) {
  log("Rewarded Video Complete User Shall be rewarded");
  // A cast from null gives null, so the one check below covers a listener never set, one destroyed
  // since, and one of the wrong type.
  auto* listener = dynamic_cast<RewardedVideoListenrer*>(RewardedcallbackObj.get());
  if (!listener) {
    log("Call Back Object is Null, Cant Reward Users. Needs a Fix in Code.");
    return;
  }
  listener->RewardedVideoComplete();
  loadRewardedRequest();
}

// ---------------------------------------------------------------- binding

void AdMediationManager::Bind(TypeBinder<AdMediationManager>& b) {
  // Each member is registered under its own spelling, so a renamed member needs its string changed
  // too.
  b.Field("AppID", &AdMediationManager::AppID)
      .Field("BannerID", &AdMediationManager::BannerID)
      .Field("BigBannerID", &AdMediationManager::BigBannerID)
      .Field("InterestitialID", &AdMediationManager::InterestitialID)
      .Field("RewardedID", &AdMediationManager::RewardedID)
      .Field("RewardedcallbackObj", &AdMediationManager::RewardedcallbackObj)
      .Field("m_consent", &AdMediationManager::m_consent)
      .Field("is_initialized", &AdMediationManager::is_initialized)
      .Op("initilaizeAds", &AdMediationManager::initilaizeAds)
      .Op("showBanner", &AdMediationManager::showBanner)
      .Op("ShowLargeBanner", &AdMediationManager::ShowLargeBanner)
      .Op("hideBanner", &AdMediationManager::hideBanner)
      .Op("hideBigBanner", &AdMediationManager::hideBigBanner)
      .Op("showInterstitialAd", &AdMediationManager::showInterstitialAd)
      .Op("showRewardedAd", &AdMediationManager::showRewardedAd)
      .Op("HandleOnBannerAdLoaded", &AdMediationManager::HandleOnBannerAdLoaded)
      .Op("HandleOnBigBannerAdLoaded", &AdMediationManager::HandleOnBigBannerAdLoaded)
      .Op("HandleInterstitialOnAdLoaded", &AdMediationManager::HandleInterstitialOnAdLoaded)
      .Op("HandleInterstitialOnAdOpened", &AdMediationManager::HandleInterstitialOnAdOpened)
      .Op("HandleInterstitialOnAdClosed", &AdMediationManager::HandleInterstitialOnAdClosed)
      .Op("HandleRewardBasedVideoLoaded", &AdMediationManager::HandleRewardBasedVideoLoaded)
      .Op("HandleRewardBasedVideoClosed", &AdMediationManager::HandleRewardBasedVideoClosed);
  // The failure handlers take the network's message.
  for (auto [name, fn] :
       {std::pair{"HandleOnBannerAdFailedToLoad", &AdMediationManager::HandleOnBannerAdFailedToLoad},
        std::pair{"HandleOnBigBannerAdFailedToLoad", &AdMediationManager::HandleOnBigBannerAdFailedToLoad},
        std::pair{"HandleInterstitialOnAdFailedToLoad", &AdMediationManager::HandleInterstitialOnAdFailedToLoad},
        std::pair{"HandleRewardBasedVideoFailedToLoad", &AdMediationManager::HandleRewardBasedVideoFailedToLoad}})
    b.OpFn<void, std::string>(name, std::function<void(AdMediationManager&, std::string)>(
                                        [fn](AdMediationManager& m, std::string message) { (m.*fn)(message); }));
  // Registered without an argument: the handler ignores the reward's contents, so an empty Reward
  // is enough.
  b.OpFn<void>("HandleRewardBasedVideoRewarded", std::function<void(AdMediationManager&)>([](AdMediationManager& m) {
                 m.HandleRewardBasedVideoRewarded(Reward{});
               }));
  // The null test comes first, so this reads false before initialisation.
  b.ReadOnly("interstitialLoaded", [](AdMediationManager& m) { return m.interstitial && m.interstitial->IsLoaded(); });
  b.ReadOnly("rewardedLoaded",
             [](AdMediationManager& m) { return m.rewardBasedVideo && m.rewardBasedVideo->IsLoaded(); });
  // Tells whether a view exists, not whether its advert has loaded.
  b.ReadOnly("hasBannerView", [](AdMediationManager& m) { return static_cast<bool>(m.bannerView); });
  b.ReadOnly("hasBigBannerView", [](AdMediationManager& m) { return static_cast<bool>(m.bigBannerView); });
  b.ReadOnly("inter_request", [](AdMediationManager& m) { return m.inter_request.DescribeExtras(); });
  b.ReadOnly("rewarded_request", [](AdMediationManager& m) { return m.rewarded_request.DescribeExtras(); });
  b.ReadOnly("banner_request", [](AdMediationManager& m) { return m.banner_request.DescribeExtras(); });
  b.ReadOnly("bigBannerView_request", [](AdMediationManager& m) { return m.bigBannerView_request.DescribeExtras(); });
}

}  // namespace mech
