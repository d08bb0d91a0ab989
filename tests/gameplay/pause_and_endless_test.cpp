/*
 * Checks what stops and restarts a running level: the pause, with its sound, HUD and banners, and
 * the timed advert of endless levels, which freezes the world by itself. Both work through the one
 * global time scale, so the tests tell them apart by isPaused and by which panel is active. Each
 * test builds a level from a JSON string, starts it and steps the engine. Game time nearly stops
 * while frozen, so waits are measured either on the game clock or in real seconds. The rest covers
 * the kill bucket reported when an endless level is left.
 */
#include "ads/ad_mediation_manager.h"
#include "ads/ads_utility.h"
#include "foundation/event_manager.h"
#include "gameplay/endless_adverts.h"
#include "gameplay/level_targets.h"
#include "gameplay/pause_control.h"
#include "gameplay_fixture.h"
#include "platform/services/advert_sdk.h"
#include "world/character_anim_script.h"

namespace mech::test {
namespace {

constexpr const char* kLevel = R"({"levelObjective": "x", "targetCount": 5, "players": ["Robot"]})";
constexpr const char* kEndless =
    R"({"levelObjective": "x", "targetCount": 100000, "isEndless": true, "maximumEnemiesAtATime": 1, "players": ["Robot"]})";

// Counts the two events for as long as it lives. The events are static and hold a handler bound to
// this object, so the destructor must take both off again; it does so with handlers built from the
// same object and method.
struct Notifications {
  int pauses = 0, resumes = 0;
  void OnPause() { pauses++; }
  void OnResume() { resumes++; }
  Notifications() {
    EventManager::onGamePause.Subscribe(EventHandler::Of(this, &Notifications::OnPause));
    EventManager::onGameResume.Subscribe(EventHandler::Of(this, &Notifications::OnResume));
  }
  ~Notifications() {
    EventManager::onGamePause.Unsubscribe(EventHandler::Of(this, &Notifications::OnPause));
    EventManager::onGameResume.Unsubscribe(EventHandler::Of(this, &Notifications::OnResume));
  }
};

class PauseTest : public GameplayFixture {
 protected:
  PauseControl& pause() { return gc().Part<PauseControl>(); }
  GameplayModel& model() { return *gc().gameplayModel; }
  float hudAlpha() { return model().gameplayUI->alpha; }
  // The ids have to be in place before initilaizeAds. Call this before Build, so that the level
  // finds the adverts ready when it starts.
  AdMediationManager& AdvertManager() {
    engine.System<AdvertSdk>().Configure({});
    auto& m = engine.CreateObject("AdMediationManager").AddComponent<AdMediationManager>();
    m.BannerID = "top", m.BigBannerID = "big", m.InterestitialID = "inter", m.RewardedID = "reward";
    m.initilaizeAds(true);
    return m;
  }
  // Steps real time in tenths of a second until the game clock passes `clock` (at most `limit` steps).
  void UntilClock(double clock, int limit = 4000) {
    // The limit ends the loop when the game clock is frozen and would never reach the goal: 4000
    // steps are 400 real seconds.
    for (int i = 0; i < limit && Time::timeAsDouble() < clock; i++) engine.Frame(0.1);
  }
  // Adding 0.5 rounds to the nearest step before the cast cuts the fraction off, so 4.5 s gives 45
  // frames even if the product falls just short.
  void Real(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 10 + 0.5); i < n; i++) engine.Frame(0.1);
  }
};

TEST_F(PauseTest, PauseFreezesMutesAndHidesTheHudAndResumeUndoesItOverTwoSeconds) {
  Build(OneLevel(kLevel));
  Start();
  Seconds(2.1);  // the HUD has faded in
  ASSERT_NEAR(hudAlpha(), 1.0f, 1e-3);
  Notifications n;
  GameObject& walker = engine.CreateObject("Civilian");
  auto& voice = walker.AddComponent<AudioSource>();
  walker.AddComponent<CharacterAnimScript>();
  voice.mute = false;  // screaming after an alert
  // Goes by message name, as a caller without the type would; the other tests call Pause()
  // directly.
  gc().gameObject().SendMessage("Pause", {}, true);
  EXPECT_TRUE(voice.mute);
  EXPECT_TRUE(pause().isPaused);
  // The scale is tiny but not zero, so game time still creeps forward during a pause.
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f);
  EXPECT_TRUE(model().UIPause->activeSelf());
  EXPECT_TRUE(model().VoiceOverSource->mute);
  EXPECT_EQ(n.pauses, 1);
  Frames(3);
  EXPECT_NEAR(hudAlpha(), 0.0f, 1e-3);  // gone in real time although the world is frozen
  EXPECT_FALSE(model().gameplayUI->interactable);

  pause().Resume();
  EXPECT_FALSE(pause().isPaused);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(model().UIPause->activeSelf());
  EXPECT_FALSE(model().VoiceOverSource->mute);
  EXPECT_EQ(n.resumes, 1);
  EXPECT_FALSE(voice.mute);
  // Halfway through the two-second fade the HUD must be partly visible. The wide bounds leave the
  // shape of the fade open; at 2.1 s it must be complete.
  Seconds(1.0);
  EXPECT_GT(hudAlpha(), 0.2f);
  EXPECT_LT(hudAlpha(), 0.8f);
  Seconds(1.1);
  EXPECT_NEAR(hudAlpha(), 1.0f, 1e-3);
  pause().Resume();  // not paused: nothing
  EXPECT_EQ(n.resumes, 1);
}

TEST_F(PauseTest, EscapeTogglesPauseOnlyWhileTheLevelIsInPlay) {
  Build(OneLevel(kLevel));
  Seconds(3.5);  // the objective card
  Tap("Escape");
  EXPECT_FALSE(pause().isPaused);
  // The objective card holds the world at the same scale as a pause, so only isPaused shows that
  // Escape did nothing here.
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f);
  gc().Part<LevelFlow>().StartGame();
  Frames(2);
  Tap("Escape");
  EXPECT_TRUE(pause().isPaused);
  Seconds(1.0);
  Tap("Escape");
  EXPECT_FALSE(pause().isPaused);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  gc().phase.Enter(LevelPhase::Won);
  Tap("Escape");
  EXPECT_FALSE(pause().isPaused);
}

TEST_F(PauseTest, PauseSwapsTheBannerForTheBigOneWithAnInterstitialAndResumeSwapsBack) {
  AdvertManager();
  Build(OneLevel(kLevel));
  Start();
  Seconds(1.0);
  AdvertSdk& sdk = engine.System<AdvertSdk>();
  auto banners = [&] { return sdk.banners(); };
  ASSERT_EQ(banners().size(), 1u);
  EXPECT_TRUE(banners()[0]->size().adaptiveFullWidth);
  pause().Pause();
  Seconds(1.0);
  ASSERT_EQ(banners().size(), 1u);
  // The expected place is worked out from the current screen, so the test holds for any window
  // size.
  BigBannerRect want =
      AdsUtility::BigBannerGeometry(BigBannerPosition::Right, false, Screen::width(), Screen::height(), Screen::dpi());
  EXPECT_EQ(banners()[0]->x(), want.posX);
  EXPECT_EQ(banners()[0]->y(), want.posY);
  EXPECT_TRUE(sdk.fullScreenShowing());
  pause().Resume();
  Seconds(1.0);
  // The count stays at one through both swaps: the old banner has to go when the new one comes.
  ASSERT_EQ(banners().size(), 1u);
  EXPECT_TRUE(banners()[0]->size().adaptiveFullWidth);
}

// A count equal to a bucket stays in it and one more moves up: 100 gives "0100", 101 gives "0125".
// Above 1000 the next bucket is 2000.
TEST(OpenWorldBucket, NamesTheFirstBucketNotBelowTheCount) {
  struct Case {
    int kills;
    const char* label;
  };
  for (Case c : {Case{0, "0005"}, Case{5, "0005"}, Case{6, "0010"}, Case{76, "0100"}, Case{100, "0100"},
                 Case{101, "0125"}, Case{999, "1000"}, Case{1000, "1000"}, Case{1001, "2000"}})
    EXPECT_EQ(OpenWorldBucket(c.kills), c.label) << c.kills;
}

TEST_F(PauseTest, LeavingAnEndlessLevelReportsItsBucketAndANormalLevelNothing) {
  struct Case {
    const char* level;
    bool reported;
  };
  for (Case c : {Case{kEndless, true}, Case{kLevel, false}}) {
    Engine fresh;
    SceneRegistry::Register(43, "Elsewhere", [](Engine&) {});
    content::GameplaySceneOptions o;
    o.levels = OneLevel(c.level);
    o.fullCity = false;
    o.robots = 1;
    content::BuildGameplayScene(fresh, o);
    for (int i = 0; i < 60; i++) fresh.Frame(1.0 / 60.0);
    GameplayController::Instance()->Part<LevelTargets>().currentTargetAchieved = 76;
    // Clears what the build and the first second wrote, so that only the lines written on leaving
    // are searched.
    Log::Clear();
    fresh.LoadSceneNow(43);
    // Analytics is never ready in this system: the event shows in the line that says so.
    EXPECT_EQ(Log::Contains("OPEN_WORLD_0100"), c.reported) << c.level;
    // Searching for the bare prefix makes sure the normal level reports no bucket at all, not
    // merely a different one from 0100.
    EXPECT_EQ(Log::Contains("OPEN_WORLD_"), c.reported) << c.level;
  }
}

TEST_F(PauseTest, TheEndlessAdvertComesOnceTheGameClockHasRunThreeMinutes) {
  Build(OneLevel(kEndless));
  Start();
  GameObject& panel = *model().UIAdLoading;
  // Stops one second short of the three minutes, in steps of a tenth, so the panel must still be
  // hidden.
  UntilClock(179.0);
  EXPECT_FALSE(panel.activeSelf());
  Real(4.5);  // the test about once a second, a 1 s wait, the panel's own 1 s delay
  EXPECT_TRUE(panel.activeSelf());
  pause().Pause();  // the countdown holds the world itself
  EXPECT_FALSE(pause().isPaused);
  EXPECT_LT(Time::timeScale(), 0.001f);
  EXPECT_TRUE(gc().Part<LevelTargets>().bossEnemyDead);
  Real(4.0);  // three countdown images and half a second
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  // The advert has restarted its own clock: initialTime now lies past the 179 s already played.
  EXPECT_GT(gc().Part<EndlessAdverts>().initialTime, 179.0f);
}

TEST_F(PauseTest, NoPauseStartsWhileTheAdvertPanelIsOnItsWay) {
  Build(OneLevel(kEndless));
  Start();
  gc().Part<EndlessAdverts>().ShowAdWithLoading();
  // Half a second falls inside the panel's one-second delay: nothing is on the screen yet, but a
  // pause must already be refused. At 1.1 s the panel is up.
  Seconds(0.5);
  pause().Pause();
  EXPECT_FALSE(pause().isPaused);
  Seconds(0.6);
  EXPECT_TRUE(model().UIAdLoading->activeSelf());
  Seconds(4.0);
  EXPECT_FALSE(model().UIAdLoading->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  // Once the countdown is over the refusal has to end too, or the player could not pause again.
  pause().Pause();
  EXPECT_TRUE(pause().isPaused);
}

TEST_F(PauseTest, ABossInTheFightPostponesTheEndlessAdvertUntilItIsGone) {
  Build(OneLevel(kEndless));
  Start();
  GameObject& panel = *model().UIAdLoading;
  UntilClock(170.0);
  GameObject& boss = engine.CreateObject("Boss");
  // A bare object is enough, since the advert only needs to see that a boss is set.
  gc().Part<LevelTargets>().currentBossEnemy = Ref<GameObject>(&boss);
  // Twenty seconds past the time the advert was due, so it is held back and not just late.
  UntilClock(200.0);
  EXPECT_FALSE(panel.activeSelf());
  // Destroying the boss empties the handle. No kill is reported, so the advert must notice by
  // itself that the boss is gone.
  engine.DestroyImmediate(&boss);
  Real(4.5);  // the next 2 s test, the 1 s wait, the 1 s delay
  EXPECT_TRUE(panel.activeSelf());
}

}  // namespace
}  // namespace mech::test
