/*
 * Drives the advert manager against the simulated network by stepping frames, then checks the
 * recorded loads, the banners and the log. Manager() leaves initialisation to the test, while
 * Ready() also initialises and waits for the first loads. Two tests build a fresh engine for each
 * case, so that their load counts start from zero. Log texts are matched letter for letter, odd
 * spellings included, so a change to a message must be made here as well.
 */
#include "ads/rewarded_video_listener.h"
#include "ads_fixture.h"

namespace mech::test {
namespace {

// Counts its callbacks, so that a reward given twice shows up as well as one that is missing.
class Listener final : public Behaviour, public RewardedVideoListenrer {
  MECH_COMPONENT(Listener, Behaviour)
 public:
  int rewards = 0;
  void RewardedVideoComplete() override { rewards++; }
};
// A valid component without the reward interface: it can be passed to showRewardedAd but cannot be
// rewarded.
class NotAListener final : public Behaviour {
  MECH_COMPONENT(NotAListener, Behaviour)
};

using ManagerTest = AdsFixture;

TEST_F(ManagerTest, EveryKindOfRequestCarriesTheNonPersonalisedExtraExactlyWhenConsentIsRefused) {
  for (bool consent : {false, true}) {
    SCOPED_TRACE(consent);
    Engine fresh;
    fresh.System<AdvertSdk>().Configure({});
    auto& m = fresh.CreateObject("AdMediationManager").AddComponent<AdMediationManager>();
    m.BannerID = "b", m.BigBannerID = "bb", m.InterestitialID = "i", m.RewardedID = "r";
    m.initilaizeAds(consent);
    // 40 frames are about 0.67 s, past the default latency of 0.5 s: initialisation is over and
    // the interstitial and rewarded video have been requested.
    for (int i = 0; i < 40; i++) fresh.Frame(1.0 / 60.0);
    m.showBanner();
    m.ShowLargeBanner(266, 257, 353, 67);
    for (int i = 0; i < 40; i++) fresh.Frame(1.0 / 60.0);
    const auto& loads = fresh.System<AdvertSdk>().loads();
    // Interstitial, rewarded video, banner and large banner make four. The count is asserted first
    // because the loop below would pass on an empty list.
    ASSERT_EQ(loads.size(), 4u);
    for (auto& l : loads) {
      // With consent the extra must be missing altogether, not merely hold another value.
      EXPECT_EQ(l.request.HasExtra("npa"), !consent) << AdFormatName(l.format);
      if (!consent) {
        EXPECT_EQ(l.request.Extra("npa"), "1");
      }
    }
  }
}

TEST_F(ManagerTest, InitialisingLogsEachAdapterAndLoadsTheFirstInterstitialAndRewardedVideo) {
  AdNetworkSettings s;
  s.adapters = {{"Ready", true}, {"Sleepy", false}};
  AdMediationManager& m = Ready(true, s);
  EXPECT_TRUE(Log::Contains("Adapter: Ready is initialized."));
  EXPECT_TRUE(Log::Contains("Adapter: Sleepy not ready."));
  EXPECT_FALSE(Log::Contains("AdMediationManager::Adapter"));  // adapters are logged without the prefix
  EXPECT_TRUE(Log::Contains("AdMediationManager::Requesting Interetitial Ad"));
  EXPECT_TRUE(Log::Contains("AdMediationManager::Requesting Rewarded Ad"));
  EXPECT_TRUE(Log::Contains("AdMediationManager::HandleAdLoaded event received"));
  EXPECT_TRUE(Log::Contains("AdMediationManager::HandleRewardBasedVideoLoaded event received"));
  EXPECT_TRUE(m.interstitial->IsLoaded());
  EXPECT_TRUE(m.rewardBasedVideo->IsLoaded());
}

TEST_F(ManagerTest, ASecondInitialisationAfterTheFirstCompletedChangesNothing) {
  AdMediationManager& m = Ready(false);
  m.initilaizeAds(true);
  Seconds(1.5);
  // The second call stops before it reaches the network, so the refused consent stays and no
  // further interstitial is requested.
  EXPECT_EQ(sdk().initializeCalls(), 1);
  EXPECT_FALSE(m.m_consent);
  EXPECT_EQ(Loads(AdFormat::Interstitial), 1);
}

TEST_F(ManagerTest, ASecondInitialisationInFlightAsksAgainButTheFirstCompletionDecides) {
  AdMediationManager& m = Manager();
  m.initilaizeAds(false);
  m.initilaizeAds(true);
  Seconds(1.5);
  // Both calls reach the network here. Had the second completion been acted on too, consent would
  // have turned true or the loads below would count two of each.
  EXPECT_EQ(sdk().initializeCalls(), 2);
  EXPECT_FALSE(m.m_consent);
  EXPECT_EQ(Loads(AdFormat::Interstitial), 1);
  EXPECT_EQ(Loads(AdFormat::Rewarded), 1);
}

TEST_F(ManagerTest, BeforeInitialisationNothingIsShownOrRequested) {
  AdMediationManager& m = Manager();
  m.showInterstitialAd();
  EXPECT_FALSE(m.showRewardedAd(nullptr));
  Seconds(1.0);
  EXPECT_TRUE(sdk().loads().empty());
  // Not even this line appears: before initialisation the show request ends ahead of the check for
  // a loaded advert.
  EXPECT_FALSE(Log::Contains("Interestitial Ad is not Loaded."));
}

TEST_F(ManagerTest, AFailedInterstitialIsLoggedAndOnlyAShowRequestAsksAgain) {
  AdNetworkSettings s;
  // A fill rate of zero makes each load fail with "No fill."
  s.fillRate = 0.0;
  AdMediationManager& m = Ready(true, s);
  EXPECT_TRUE(Log::Contains("AdMediationManager::HandleFailedToReceiveAd event received with message: No fill."));
  EXPECT_TRUE(
      Log::Contains("AdMediationManager::HandleRewardBasedVideoFailedToLoad event received with message: No fill."));
  // Ten times the default latency, which leaves an automatic retry ample time to show up in the
  // counts.
  Seconds(5.0);
  EXPECT_EQ(Loads(AdFormat::Interstitial), 1);  // no retry by itself
  EXPECT_EQ(Loads(AdFormat::Rewarded), 1);
  m.showInterstitialAd();
  EXPECT_TRUE(Log::Contains("AdMediationManager::Interestitial Ad is not Loaded."));
  EXPECT_EQ(Loads(AdFormat::Interstitial), 2);
  EXPECT_FALSE(sdk().fullScreenShowing());
}

TEST_F(ManagerTest, AShowWithNothingLoadedAsksOnceAndTheNextShowPlaysTheAdvert) {
  AdNetworkSettings s;
  s.latency = 1.0;
  AdMediationManager& m = Manager(s);
  m.initilaizeAds(true);
  // With a latency of 1 s, initialisation ends at about 1.0 s and the first interstitial arrives
  // at about 2.0 s, so a show at 1.1 s finds nothing.
  Seconds(1.1);  // initialised, first interstitial still loading
  m.showInterstitialAd();
  EXPECT_FALSE(sdk().fullScreenShowing());
  EXPECT_EQ(Loads(AdFormat::Interstitial), 2);
  // Now at 2.2 s, past the arrival of the second request made at 1.1 s.
  Seconds(1.1);
  m.showInterstitialAd();
  Seconds(0.1);
  EXPECT_TRUE(sdk().fullScreenShowing());
  EXPECT_TRUE(Log::Contains("AdMediationManager::HandleAdOpened event received"));
}

TEST_F(ManagerTest, ClosingTheInterstitialRequestsTheNextOne) {
  AdMediationManager& m = Ready();
  m.showInterstitialAd();
  // The advert is closed only after its close button's delay has passed.
  Seconds(sdk().settings().closeButtonDelay + 0.1);
  ASSERT_TRUE(sdk().CloseFullScreen());
  Seconds(0.1);
  EXPECT_TRUE(Log::Contains("AdMediationManager::HandleAdClosed event received"));
  // One load from Ready() and one from the close; the wait below then lets the new one arrive.
  EXPECT_EQ(Loads(AdFormat::Interstitial), 2);
  Seconds(0.6);
  EXPECT_TRUE(m.interstitial->IsLoaded());
}

TEST_F(ManagerTest, ShowingABannerAgainReplacesTheFirstOneWithAFreshLoad) {
  AdMediationManager& m = Ready();
  m.showBanner();
  Seconds(0.6);
  // Kept from before the second show, which puts a new view into bannerView; the old one must
  // still be there to ask.
  auto first = m.bannerView;
  m.showBanner();
  EXPECT_TRUE(first->isDestroyed());
  EXPECT_NE(m.bannerView, first);
  Seconds(0.6);
  EXPECT_EQ(Loads(AdFormat::Banner), 2);
  // Two loads but one banner: the list no longer holds the destroyed view.
  EXPECT_EQ(sdk().banners().size(), 1u);
  EXPECT_EQ(Log::CountContaining("AdMediationManager::HandleBannerAdLoaded event received"), 2u);
}

TEST_F(ManagerTest, HidingAMissingBannerDoesNothingAndHidingOneDestroysIt) {
  AdMediationManager& m = Ready();
  // Neither banner exists yet, so both hides must cope with a null view.
  m.hideBanner();
  m.hideBigBanner();
  EXPECT_TRUE(sdk().banners().empty());
  m.ShowLargeBanner(100, 100, 10, 10);
  Seconds(0.6);
  ASSERT_EQ(sdk().banners().size(), 1u);
  auto big = m.bigBannerView;
  m.hideBigBanner();
  EXPECT_TRUE(big->isDestroyed());
  EXPECT_EQ(m.bigBannerView, nullptr);
  EXPECT_TRUE(sdk().banners().empty());
}

TEST_F(ManagerTest, AFailedBannerIsLoggedWithTheNetworksMessage) {
  AdNetworkSettings s;
  s.fillRate = 0.0;
  AdMediationManager& m = Ready(true, s);
  m.showBanner();
  m.ShowLargeBanner(100, 100, 0, 0);
  Seconds(0.6);
  EXPECT_TRUE(Log::Contains("AdMediationManager::HandleBannerFailedToReceiveAd event received with message: No fill."));
  EXPECT_TRUE(
      Log::Contains("AdMediationManager::HandleBigBannerFailedToReceiveAd event received with message: No fill."));
  EXPECT_EQ(sdk().banners().size(), 2u);  // views exist, nothing on screen
  for (auto& v : sdk().banners()) EXPECT_FALSE(v->isVisible());
}

TEST_F(ManagerTest, ARewardReachesItsListenerOnTheFrameAndLoadsTheNextVideo) {
  AdMediationManager& m = Ready();
  auto& listener = engine.CreateObject("Shop").AddComponent<Listener>();
  ASSERT_TRUE(m.showRewardedAd(&listener));
  // The reward comes while the video is still open, and the reward itself requests the next video,
  // before any close.
  Seconds(sdk().settings().rewardAfter + 0.1);
  EXPECT_EQ(listener.rewards, 1);
  EXPECT_TRUE(Log::Contains("AdMediationManager::Rewarded Video Complete User Shall be rewarded"));
  EXPECT_EQ(Loads(AdFormat::Rewarded), 2);
  ASSERT_TRUE(sdk().CloseFullScreen());
  Seconds(0.1);
  EXPECT_TRUE(Log::Contains("AdMediationManager::HandleRewardBasedVideoClosed event received"));
  EXPECT_EQ(Loads(AdFormat::Rewarded), 2);  // a close does not ask again
}

// The callback is judged when the reward arrives, not when the video is shown: both shows succeed,
// and the reward is then dropped.
TEST_F(ManagerTest, ARewardWithoutAListenerIsLoggedAndLost) {
  struct Case {
    const char* name;
    bool destroyListener;
  };
  for (Case c : {Case{"not a listener", false}, Case{"listener destroyed", true}}) {
    SCOPED_TRACE(c.name);
    // The log is shared between engines. Without clearing it, the line from the first case would
    // satisfy the check in the second.
    Log::Clear();
    Engine fresh;
    fresh.System<AdvertSdk>().Configure({});
    auto& m = fresh.CreateObject("AdMediationManager").AddComponent<AdMediationManager>();
    m.InterestitialID = "i", m.RewardedID = "r";
    m.initilaizeAds(true);
    // The fixture's Seconds() steps the fixture's own engine, so the fresh one needs its own
    // stepping.
    auto run = [&](double t) {
      for (int i = 0, n = static_cast<int>(t * 60 + 0.5); i < n; i++) fresh.Frame(1.0 / 60.0);
    };
    run(1.2);
    GameObject& caller = fresh.CreateObject("Caller");
    Component* script = c.destroyListener ? static_cast<Component*>(&caller.AddComponent<Listener>())
                                          : static_cast<Component*>(&caller.AddComponent<NotAListener>());
    ASSERT_TRUE(m.showRewardedAd(script));
    // Destroyed while the video plays, so the manager's reference must turn out empty when the
    // reward comes.
    if (c.destroyListener) fresh.DestroyImmediate(&caller);
    run(fresh.System<AdvertSdk>().settings().rewardAfter + 0.1);
    EXPECT_TRUE(Log::Contains("AdMediationManager::Call Back Object is Null, Cant Reward Users. Needs a Fix in Code."));
    size_t rewardedLoads = 0;
    for (auto& l : fresh.System<AdvertSdk>().loads()) rewardedLoads += l.format == AdFormat::Rewarded;
    // Only the load from initialisation: unlike a delivered reward, a lost one does not request
    // the next video.
    EXPECT_EQ(rewardedLoads, 1u);
  }
}

TEST_F(ManagerTest, ARewardedShowWithNothingLoadedAsksForOneAndKeepsThePreviousListener) {
  AdNetworkSettings s;
  s.fillRate = 0.0;
  AdMediationManager& m = Ready(true, s);
  auto& listener = engine.CreateObject("Shop").AddComponent<Listener>();
  // Set by hand as if left over from an earlier show; the failed show with null below must not
  // overwrite it.
  m.RewardedcallbackObj = Ref<Component>(&listener);
  EXPECT_FALSE(m.showRewardedAd(nullptr));
  EXPECT_TRUE(Log::Contains("AdMediationManager::Cant Show Rewarded Video, Ad not Loaded Yet."));
  EXPECT_EQ(Loads(AdFormat::Rewarded), 2);
  EXPECT_EQ(m.RewardedcallbackObj.get(), &listener);
}

TEST_F(ManagerTest, OneInstanceSurvivesSceneLoadsAndASecondRemovesItself) {
  // A scene that brings its own manager, so that loading it puts a second one beside the survivor.
  SceneRegistry::Register(42, "Other",
                          [](Engine& e) { e.CreateObject("AdMediationManager").AddComponent<AdMediationManager>(); });
  AdMediationManager& first = Manager();
  EXPECT_EQ(AdMediationManager::Instance(), &first);
  engine.LoadSceneNow(42);
  Seconds(0.1);
  EXPECT_EQ(AdMediationManager::Instance(), &first);
  EXPECT_EQ(engine.FindObjectsOfType<AdMediationManager>(true).size(), 1u);
}

TEST_F(ManagerTest, InstanceFindsAnUnregisteredManagerAndNoneWithoutOne) {
  // Asked once before a manager exists: this null answer must not be remembered, or the second
  // call would miss the new one.
  EXPECT_EQ(AdMediationManager::Instance(), nullptr);
  GameObject& go = engine.CreateObject("Holder");
  go.SetActive(false);
  auto& m = go.AddComponent<AdMediationManager>();  // never awake: not registered by itself
  EXPECT_EQ(AdMediationManager::Instance(), &m);
}

}  // namespace
}  // namespace mech::test
