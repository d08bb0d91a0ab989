/*
 * Steps an engine frame by frame and checks what the advert service reports through events, which
 * game objects it puts up and what it does to the global time scale. A test sets the network's
 * settings first, then initialises, creates an advert, attaches handlers, loads it and runs frames
 * until the latency has passed; a full-screen advert is shown after that. Frames have to run
 * between a request and the check of its answer. Tests that compare several settings or seeds
 * build an engine for each run, so that no run inherits adverts or random draws from the one
 * before.
 */
#include "platform/services/advert_sdk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/ui/ui.h"

namespace mech {
namespace {

class AdvertSdkTest : public ::testing::Test {
 protected:
  // Log and Screen are set through static calls and outlive the fixture's engine, which is why
  // TearDown has to put both back.
  void SetUp() override {
    Log::SetEcho(false);
    Screen::Set(1280, 720, 160.0f);  // one pixel per unit
  }
  void TearDown() override {
    Log::SetEcho(true);
    Screen::Set(1280, 720, 96.0f);  // the default screen, for the tests after this one
  }
  // Configure comes before Initialize in each test, since latency, fill rate and adapters have to
  // be in place when the first request is made.
  AdvertSdk& Sdk(AdNetworkSettings s = {}) {
    AdvertSdk& sdk = engine.System<AdvertSdk>();
    sdk.Configure(s);
    return sdk;
  }
  // Rounds to whole frames of 1/60 s: 0.9 s becomes 54 frames, 0.1 s becomes 6. Checks therefore
  // keep a margin of some frames around a deadline instead of hitting it exactly.
  void Seconds(double s) {
    for (int i = 0, n = static_cast<int>(s * 60.0 + 0.5); i < n; i++) engine.Frame(1.0 / 60.0);
  }
  // The extra 0.1 s gives six frames beyond the latency. A failed ASSERT here leaves this helper,
  // not the calling test, which then goes on.
  void Initialised(AdvertSdk& sdk) {
    sdk.Initialize({});
    Seconds(sdk.settings().latency + 0.1);
    ASSERT_TRUE(sdk.initialized());
  }
  Engine engine;
};

// With a latency of 1 s, 54 frames (0.9 s) must stay silent and 12 more (1.1 s) must bring the
// single callback. The last two seconds would reveal a repeated one.
TEST_F(AdvertSdkTest, InitialisingReportsEveryAdapterOnceAfterTheLatency) {
  AdNetworkSettings s;
  s.latency = 1.0;
  s.adapters = {{"Alpha", true}, {"Beta", false}};
  AdvertSdk& sdk = Sdk(s);
  int calls = 0;
  AdapterStatusMap got;
  sdk.Initialize([&](const AdapterStatusMap& m) {
    calls++;
    got = m;
  });
  Seconds(0.9);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(sdk.initialized());
  Seconds(0.2);
  ASSERT_EQ(calls, 1);
  // Checked before the lookups, because operator[] on a map would add a missing adapter with a
  // default state.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got["Alpha"].initializationState, AdapterState::Ready);
  EXPECT_EQ(got["Beta"].initializationState, AdapterState::NotReady);
  Seconds(2.0);
  EXPECT_EQ(calls, 1);
}

// Initialize is left out here. The refusal must arrive as a failure event, and the empty loads()
// shows that the request was not counted as a network load.
TEST_F(AdvertSdkTest, LoadsBeforeInitialisationAreRefusedWithoutReachingTheNetwork) {
  AdvertSdk& sdk = Sdk();
  std::string failed;
  auto banner = sdk.CreateBanner("b", AdSize::AdaptiveFullWidth(), AdPosition::Top);
  banner->OnAdFailedToLoad.Add([&](const std::string& m) { failed = m; });
  banner->LoadAd({});
  Seconds(1.0);
  EXPECT_EQ(failed, kAdErrorNotInitialised);
  EXPECT_TRUE(sdk.loads().empty());
  EXPECT_FALSE(banner->isVisible());
}

// Of 40 loads, rates 1 and 0 must give exactly 40 and 0 fills. In between the seed decides, so the
// bounds are wide: a rate of 0.5 expects about 20 and accepts 10 to 30.
TEST_F(AdvertSdkTest, FillFollowsTheRateAndTheSeed) {
  struct Case {
    double fill;
    unsigned long long seed;
    int minFills, maxFills;
  };
  for (Case c : {Case{1.0, 1, 40, 40}, Case{0.0, 1, 0, 0}, Case{0.5, 7, 10, 30}, Case{0.25, 9, 3, 18}}) {
    SCOPED_TRACE(c.fill);
    Engine fresh;
    AdNetworkSettings s;
    s.fillRate = c.fill;
    s.failureSeed = c.seed;
    s.latency = 0.1;
    AdvertSdk& sdk = fresh.System<AdvertSdk>();
    sdk.Configure(s);
    sdk.Initialize({});
    auto seconds = [&](double t) {
      for (int i = 0, n = static_cast<int>(t * 60.0 + 0.5); i < n; i++) fresh.Frame(1.0 / 60.0);
    };
    seconds(0.2);
    std::vector<std::string> outcomes;
    auto ad = sdk.CreateInterstitial("unit");
    ad->OnAdLoaded.Add([&] { outcomes.push_back("fill"); });
    ad->OnAdFailedToLoad.Add([&](const std::string& m) { outcomes.push_back(m); });
    for (int i = 0; i < 40; i++) {
      ad->LoadAd({});
      // Nine frames against a latency of six, so each load is answered before the next one starts
      // and 40 loads give 40 outcomes.
      seconds(0.15);
    }
    ASSERT_EQ(outcomes.size(), 40u);
    int fills = static_cast<int>(std::count(outcomes.begin(), outcomes.end(), "fill"));
    EXPECT_GE(fills, c.minFills);
    EXPECT_LE(fills, c.maxFills);
    for (auto& o : outcomes) {
      if (o != "fill") {
        EXPECT_EQ(o, kAdErrorNoFill);
      }
    }
  }
}

// Writes 32 loads as a string of 1 (filled) and 0 (refused). The length check matters: two empty
// strings would also be equal.
TEST_F(AdvertSdkTest, TheSameSeedGivesTheSameAnswersAndAnotherSeedOthers) {
  auto run = [](unsigned long long seed) {
    Engine e;
    AdNetworkSettings s;
    s.fillRate = 0.5;
    s.failureSeed = seed;
    // Without latency one frame is enough for the initialisation and for each load's answer.
    s.latency = 0.0;
    AdvertSdk& sdk = e.System<AdvertSdk>();
    sdk.Configure(s);
    sdk.Initialize({});
    e.Frame(1.0 / 60.0);
    std::string pattern;
    auto ad = sdk.CreateInterstitial("unit");
    ad->OnAdLoaded.Add([&] { pattern += "1"; });
    ad->OnAdFailedToLoad.Add([&](const std::string&) { pattern += "0"; });
    for (int i = 0; i < 32; i++) {
      ad->LoadAd({});
      e.Frame(1.0 / 60.0);
    }
    return pattern;
  };
  EXPECT_EQ(run(3), run(3));
  EXPECT_NE(run(3), run(4));
  EXPECT_EQ(run(3).size(), 32u);
}

// The service is initialised first, so that the failure comes from the empty unit and not from the
// earlier not-initialised check.
TEST_F(AdvertSdkTest, AnEmptyUnitIsRefusedByTheNetwork) {
  AdvertSdk& sdk = Sdk();
  Initialised(sdk);
  std::string failed;
  auto ad = sdk.CreateInterstitial("");
  ad->OnAdFailedToLoad.Add([&](const std::string& m) { failed = m; });
  ad->LoadAd({});
  Seconds(1.0);
  EXPECT_EQ(failed, kAdErrorInvalidUnit);
  EXPECT_FALSE(ad->IsLoaded());
}

TEST_F(AdvertSdkTest, AnInterstitialOpensAsAnOverlayThatClosesOnlyOnceItsCloseButtonIsThere) {
  AdNetworkSettings s;
  s.closeButtonDelay = 3.0;
  AdvertSdk& sdk = Sdk(s);
  Initialised(sdk);
  std::vector<std::string> events;
  auto ad = sdk.CreateInterstitial("unit");
  ad->OnAdLoaded.Add([&] { events.push_back("loaded"); });
  ad->OnAdOpening.Add([&] { events.push_back("opening"); });
  ad->OnAdClosed.Add([&] { events.push_back("closed"); });
  ad->Show();  // not loaded yet: nothing
  EXPECT_FALSE(sdk.fullScreenShowing());
  ad->LoadAd({});
  Seconds(0.6);
  // 0.6 s is longer than the default latency, which these settings leave unchanged; a larger
  // default would break this wait and the similar ones below.
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  Seconds(0.1);
  EXPECT_TRUE(sdk.fullScreenShowing());
  EXPECT_FALSE(ad->IsLoaded());  // used up
  GameObject* overlay = engine.Find("AdvertFullScreen/Interstitial");
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->activeInHierarchy());
  GameObject* close = engine.Find("AdvertFullScreen/Interstitial/CloseButton");
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(close->activeInHierarchy());
  EXPECT_FALSE(sdk.CloseFullScreen());
  GameObject* ring = engine.Find("AdvertFullScreen/Interstitial/CloseCountdownRing");
  ASSERT_NE(ring, nullptr);
  Text* countdown = ring->transform().Find("CloseCountdown")->gameObject().GetComponent<Text>();
  // About 2.9 s of the 3 s are left and read as "3"; one second later 1.9 s read as "2". After 3.1
  // s in total the button replaces the ring.
  EXPECT_EQ(countdown->text, "3");
  Seconds(1.0);
  EXPECT_EQ(countdown->text, "2") << "the countdown follows the seconds left";
  Seconds(2.0);
  EXPECT_TRUE(close->activeInHierarchy());
  EXPECT_FALSE(ring->activeSelf()) << "the ring gives way to the close button";
  // Closes through the UI's own click path, not through CloseFullScreen. The overlay is gone
  // afterwards, so the close, ring and countdown pointers must not be used past this point.
  EXPECT_TRUE(static_cast<bool>(engine.System<UiInput>().Click("AdvertFullScreen/Interstitial/CloseButton")));
  Seconds(0.1);
  EXPECT_FALSE(sdk.fullScreenShowing());
  EXPECT_EQ(engine.Find("AdvertFullScreen/Interstitial"), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST_F(AdvertSdkTest, AFullScreenAdvertHoldsTheGameAndGivesBackTheScaleTheGameLastAskedFor) {
  struct Case {
    bool hold;
    float before;
    float setWhileUp;  // < 0: the game sets nothing meanwhile
    float whileUp, after;
  };
  for (Case c : {Case{true, 1.0f, -1.0f, 1e-6f, 1.0f}, Case{true, 0.0001f, -1.0f, 1e-6f, 0.0001f},
                 Case{true, 0.00001f, 1.0f, 1e-6f, 1.0f}, Case{false, 1.0f, 0.3f, 0.3f, 0.3f}}) {
    SCOPED_TRACE(testing::Message() << c.hold << " " << c.before << " " << c.setWhileUp);
    Engine fresh;
    AdNetworkSettings s;
    s.holdGameBehindFullScreen = c.hold;
    s.closeButtonDelay = 1.0;
    AdvertSdk& sdk = fresh.System<AdvertSdk>();
    sdk.Configure(s);
    sdk.Initialize({});
    auto seconds = [&](double t) {
      for (int i = 0, n = static_cast<int>(t * 60.0 + 0.5); i < n; i++) fresh.Frame(1.0 / 60.0);
    };
    seconds(0.6);
    auto ad = sdk.CreateInterstitial("unit");
    ad->LoadAd({});
    seconds(0.6);
    Time::SetTimeScale(c.before);
    ad->Show();
    seconds(0.2);
    if (c.setWhileUp >= 0.0f) Time::SetTimeScale(c.setWhileUp);
    // Gives the service frames to take the scale back after the game changed it. It also brings
    // the advert to 1.2 s, past its 1 s close delay, which shows that the delay does not run on
    // the scaled time.
    seconds(1.0);
    EXPECT_FLOAT_EQ(Time::timeScale(), c.whileUp);
    ASSERT_TRUE(sdk.CloseFullScreen());
    // Read with no frame in between: the scale must be back as soon as CloseFullScreen returns.
    EXPECT_FLOAT_EQ(Time::timeScale(), c.after);
  }
}

TEST_F(AdvertSdkTest, TheViewerClosesByThemselvesWhenAutoCloseIsSet) {
  AdNetworkSettings s;
  s.closeButtonDelay = 1.0;
  s.autoClose = 2.0;
  AdvertSdk& sdk = Sdk(s);
  Initialised(sdk);
  auto ad = sdk.CreateInterstitial("unit");
  ad->LoadAd({});
  Seconds(0.6);
  ad->Show();
  Seconds(1.5);
  EXPECT_TRUE(sdk.fullScreenShowing());
  Seconds(0.6);
  EXPECT_FALSE(sdk.fullScreenShowing());
}

// The reward outranks the close delay: at 3.5 s the 1 s delay is long over, yet closing is refused
// until the reward at 4 s.
TEST_F(AdvertSdkTest, ARewardedVideoRewardsBeforeItCanBeClosed) {
  AdNetworkSettings s;
  s.closeButtonDelay = 1.0;
  s.rewardAfter = 4.0;
  AdvertSdk& sdk = Sdk(s);
  Initialised(sdk);
  std::vector<std::string> events;
  auto video = sdk.RewardedVideo();
  EXPECT_EQ(video, sdk.RewardedVideo());  // one shared object
  video->OnAdRewarded.Add([&](const Reward&) { events.push_back("rewarded"); });
  video->OnAdClosed.Add([&] { events.push_back("closed"); });
  video->LoadAd({}, "unit");
  Seconds(0.6);
  video->Show();
  Seconds(3.5);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(sdk.CloseFullScreen());
  Seconds(0.7);
  EXPECT_EQ(events, std::vector<std::string>{"rewarded"});
  EXPECT_TRUE(sdk.CloseFullScreen());
  Seconds(0.1);
  EXPECT_EQ(events, (std::vector<std::string>{"rewarded", "closed"}));
}

TEST_F(AdvertSdkTest, BannersStandAtTheirRectanglesAndADestroyedViewShowsNothingAgain) {
  Screen::Set(1920, 1080, 480.0f);  // three pixels per unit
  AdvertSdk& sdk = Sdk();
  Initialised(sdk);
  auto big = sdk.CreateBanner("big", AdSize::Custom(266, 257), AdPosition::Custom, 353, 67);
  auto top = sdk.CreateBanner("top", AdSize::AdaptiveFullWidth(), AdPosition::Top);
  big->LoadAd({});
  top->LoadAd({});
  Seconds(0.6);
  ASSERT_TRUE(big->isVisible());
  ASSERT_TRUE(top->isVisible());
  EXPECT_EQ(top->width(), 640);
  EXPECT_EQ(top->y(), 0);
  auto* rect = engine.Find("AdvertNetwork/Banner1")->GetComponent<RectTransform>();
  UiRect screen = rect->ScreenPlacement().ScreenBounds();
  // Units times three: left edge 353 * 3 = 1059, top edge 1080 - 201 = 879, size 798 by 771
  // pixels. The full-width banner above is 1920 / 3 = 640 units wide.
  EXPECT_NEAR(screen.min.x, 353 * 3, 0.5);
  EXPECT_NEAR(screen.max.y, 1080 - 67 * 3, 0.5);  // the UI counts y up from the bottom
  EXPECT_NEAR(screen.size().x, 266 * 3, 0.5);
  EXPECT_NEAR(screen.size().y, 257 * 3, 0.5);

  big->Hide();
  Seconds(0.1);
  EXPECT_EQ(engine.Find("AdvertNetwork/Banner1"), nullptr);
  big->Show();
  // Show puts the object back within the call, without a frame and without another load.
  EXPECT_NE(engine.Find("AdvertNetwork/Banner1"), nullptr);
  big->LoadAd({});  // answered after the destroy below: dropped
  big->Destroy();
  int loadedEvents = 0;
  // Attached after Destroy, so a late answer to the pending load would be counted here.
  big->OnAdLoaded.Add([&] { loadedEvents++; });
  big->Show();
  Seconds(1.0);
  EXPECT_EQ(loadedEvents, 0);
  EXPECT_FALSE(big->isVisible());
  EXPECT_EQ(engine.Find("AdvertNetwork/Banner1"), nullptr);
  EXPECT_EQ(sdk.banners().size(), 1u);
}

// The overlay root must survive as well as the banner, although no full-screen advert has been
// shown yet.
TEST_F(AdvertSdkTest, TheNetworksObjectsSurviveASceneLoad) {
  SceneRegistry::Register(41, "Empty", [](Engine&) {});
  AdvertSdk& sdk = Sdk();
  Initialised(sdk);
  auto top = sdk.CreateBanner("top", AdSize::AdaptiveFullWidth(), AdPosition::Top);
  top->LoadAd({});
  Seconds(0.6);
  engine.LoadSceneNow(41);
  Seconds(0.1);
  EXPECT_NE(engine.Find("AdvertNetwork/Banner1"), nullptr);
  EXPECT_NE(engine.Find("AdvertFullScreen"), nullptr);
}

}  // namespace
}  // namespace mech
