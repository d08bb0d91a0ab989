/*
 * Plays the gameplay scene on the small arena, stepping the engine 1/60 s at a time and checking
 * timings, counts and health on the way. A test first sets what the set-up reads, such as the
 * stored mode or the memory size, then calls Build and, in most cases, Start, which runs out the
 * loading and the objective. From there it acts through keys, hits, damage or a moved form, and
 * lets frames pass before reading the controller's parts, the spawner or the UI. Many waits end
 * just before or just after an event, so a changed delay in the game needs them changed too.
 */
#include "content/scene/effects.h"
#include "gameplay/level_flow.h"
#include "gameplay_fixture.h"
#include "platform/kits/controllers/flight_controller.h"
#include "platform/ui/image.h"
#include "ui_motion/tw_multistrings_random_text.h"
#include "world/patrol.h"
#include "world/pickups.h"

namespace mech::test {
namespace {

// Five targets with two alive at a time keep the limits apart in the results: the cap shows as 2,
// the spawner's budget as 5 - 1 = 4.
constexpr const char* kKillLevel =
    R"({"levelObjective": "Take down 5 soldiers", "targetCount": 5, "maximumEnemiesAtATime": 2, "players": ["Robot", "Car"]})";

TEST_F(GameplayFixture, StartUpFromAFreshStoreToPlaying) {
  Build(OneLevel(kKillLevel));
  ASSERT_EQ(gc().Part<LevelFlow>().setupError(), "");
  EXPECT_EQ(gc().currentModeID, 0);
  EXPECT_EQ(gc().currentLevelID, 0);
  EXPECT_EQ(gc().currentPlayerID, 0);
  EXPECT_TRUE(gc().gameplayModel->UILoading->activeSelf());
  Seconds(1.9);
  EXPECT_EQ(gc().currentPlayer, -1);
  // The first gameplay on a device waits 2.2 s before the objective.
  Seconds(0.5);
  // 1.9 + 0.5 = 2.4 s, just past the 2.2 s wait, so the checks before and after close in on the
  // moment the form is chosen.
  EXPECT_FALSE(gc().gameplayModel->UILoading->activeSelf());
  EXPECT_TRUE(gc().gameplayModel->UIObjective->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f);
  ASSERT_TRUE(gc().currentPlayerController);
  EXPECT_EQ(gc().currentPlayerController->playerType, PlayerType::Robot);
  EXPECT_EQ(Prefs::GetInt("GAMEPLAY_CUTSCENE", 0), 1);
  Seconds(1.2);  // typed 1 s of real time after the objective shows, despite the freeze
  auto* reveal = gc().gameplayModel->ObjectiveText->GetComponent<TW_MultiStrings_RandomText>();
  ASSERT_NE(reveal, nullptr);
  EXPECT_EQ(reveal->ORIGINAL_TEXT, "Take down 5 soldiers");
  gc().Part<LevelFlow>().StartGame();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(gc().phase.started());
  EXPECT_FALSE(gc().gameplayModel->UIObjective->activeSelf());
  EXPECT_TRUE(Log::Contains("Analytics: cannot be used"));
  EXPECT_TRUE(Log::Contains("USER_STARTED_LEVEL_1"));
}

TEST_F(GameplayFixture, FarClipFollowsDeviceMemory) {
  // Has to come before Build: the clip distance is checked with no frame run in between, so the
  // set-up has already used the size.
  Application::SetSystemMemorySize(2048);
  Build(OneLevel(kKillLevel));
  EXPECT_NEAR(gc().farClipPlane, 133.12f, 1e-3f);
  // The size is set by a static call and outlives the fixture; without this, later tests in the
  // process would inherit 2048.
  Application::SetSystemMemorySize(0);
}

TEST_F(GameplayFixture, SpawnerKeepsTheCapAndSpendsTheBudgetOnly) {
  Build(OneLevel(kKillLevel));
  Start();
  vitals().currentHealth = 100000000;  // the soldiers shoot back; this test counts them, not the duel
  int maxAlive = 0;
  for (int s = 0; s < 40; s++) {
    Seconds(1.0);
    maxAlive = std::max(maxAlive, spawner().currentInstancedEnemies);
  }
  EXPECT_EQ(maxAlive, 2);
  EXPECT_EQ(spawner().maximumEnemies, 4);
  EXPECT_EQ(spawner().instancedCount, 2);  // nobody died: the cap holds the rest back
  // Kill as they come: the regular waves never go beyond the budget of targetCount - 1; the last
  // target is the boss wave's, called on the second-to-last kill.
  int maxBeforeBossWave = 0;
  // Two kills, then two replacements within 6 s, then two more kills reach 4 of 5 and the last
  // target. The limit of 8 rounds ends the loop if the spawner stalls.
  for (int round = 0; round < 8 && !gc().phase.onLastTarget(); round++) {
    // A hit can bring on the last target halfway through this list, so the phase is asked again
    // for each soldier; otherwise the loop could go on killing past the fourth target.
    for (Patrol* p : engine.FindObjectsOfType<Patrol>())
      if (!p->isDead() && !gc().phase.onLastTarget()) p->OnHit(p->transform().position());
    // Read before the wait, and after it only if the last target has not been reached, because the
    // boss wave also raises instancedCount.
    maxBeforeBossWave = std::max(maxBeforeBossWave, spawner().instancedCount);
    Seconds(6.0);
    if (!gc().phase.onLastTarget()) maxBeforeBossWave = std::max(maxBeforeBossWave, spawner().instancedCount);
  }
  EXPECT_EQ(maxBeforeBossWave, 4);
  EXPECT_EQ(targets().currentTargetAchieved, 4);
  EXPECT_TRUE(gc().phase.onLastTarget());
  EXPECT_LE(spawner().currentInstancedEnemies, 2);
}

TEST_F(GameplayFixture, EnemyHealthGrowsAtTenAlive) {
  Build(OneLevel(
      R"({"levelObjective": "x", "targetCount": 50, "maximumEnemiesAtATime": 12, "EnemyHealth": 100, "players": ["Robot"]})"));
  Start();
  vitals().currentHealth = 100000000;
  Seconds(60.0);
  EXPECT_EQ(spawner().currentInstancedEnemies, 12);
  EXPECT_EQ(spawner().EnemyHealth, 200);  // once, at 10 alive; 11 and 12 leave it
  int strong = 0;
  // The ten soldiers already out when the health doubles, the tenth included, are not raised,
  // which leaves 12 - 10 = 2.
  for (Patrol* p : engine.FindObjectsOfType<Patrol>()) strong += p->health == 200;
  EXPECT_EQ(strong, 2);  // the 11th and 12th soldiers
}

TEST_F(GameplayFixture, HealthPickupHealsOnceAndCoinPaysOnce) {
  Build(OneLevel(kKillLevel));
  Start();
  vitals().TakeDamage(400);
  EXPECT_EQ(vitals().currentHealth, 600);
  GameObject& form = gc().currentPlayerController->gameObject();
  // The pickups lie 3 units apart along z, so the form can stand on one at a time.
  Vec3 far{0.0f, 0.0f, -60.0f};
  GameObject& health = engine.Instantiate(content::HealthPickupPrefab(250), far, Identity());
  GameObject& coin = engine.Instantiate(content::CoinPickupPrefab(10), far + Vec3(0, 0, 3), Identity());
  // A missing key counts as 100 coins here, so the code that pays must start from the same balance
  // for the sum to come out.
  int coinsBefore = Prefs::GetInt("COINS", 100);
  form.transform().SetPosition(far);
  Frames(10);
  form.transform().SetPosition(far + Vec3(0, 0, 3));
  Frames(10);
  // Back on the health pickup's spot: 600 + 250 = 850 has to stay 850, where a second heal would
  // raise it.
  form.transform().SetPosition(far);
  Frames(10);
  EXPECT_EQ(vitals().currentHealth, 850);
  EXPECT_EQ(Prefs::GetInt("COINS", 100), coinsBefore + 10);
  GameObject* badge = gc().gameplayModel->CoinAddObject.get();
  ASSERT_NE(badge, nullptr);
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_EQ(badge->GetComponentInChildren<Text>(true)->text, "+10 coins") << "the badge names what came in";
  EXPECT_TRUE(health.GetComponent<AddHealth>()->collected());
  EXPECT_TRUE(coin.GetComponent<AddCoins>()->collected());
  vitals().AddHealth(100000);
  EXPECT_EQ(vitals().currentHealth, vitals().maxHealth);
}

TEST_F(GameplayFixture, EndlessLevelRegeneratesInsteadOfDying) {
  Build(OneLevel(R"({"levelObjective": "x", "targetCount": 1000, "isEndless": true, "players": ["Robot"]})"));
  Start();
  vitals().maxRegenHealth = 100.0f;
  vitals().healthRegenDelay = 0.0f;
  // Takes off all but 40, which is below the regeneration limit of 100; with no delay, one frame
  // is enough to reach that limit, and the bar then shows 100 as a share of maxHealth.
  vitals().TakeDamage(vitals().currentHealth - 40);
  EXPECT_TRUE(vitals().regenerateHealth);
  Frames(1);
  EXPECT_EQ(vitals().currentHealth, 100);
  EXPECT_FLOAT_EQ(gc().gameplayModel->playerHealthFiller->fillAmount(),
                  100.0f / static_cast<float>(vitals().maxHealth));
  // Far more than the 100 health left, so on a level that is not endless this blow would put the
  // player down.
  vitals().TakeDamage(5000);
  Frames(1);
  EXPECT_FALSE(gc().phase.playerDown());
}

TEST_F(GameplayFixture, FallIntoTheLevelFailTriggerKillsAndFailsTheLevel) {
  Build(OneLevel(kKillLevel));
  Start();
  GameObject& form = gc().currentPlayerController->gameObject();
  form.transform().SetPosition({0.0f, -28.0f, 0.0f});
  Frames(5);
  EXPECT_EQ(vitals().currentHealth, 0);
  EXPECT_TRUE(gc().phase.playerDown());
  EXPECT_FALSE(levelEnd().levelEndWindowShown());
  // With the 5 frames above this makes 299 frames, about 4.98 s, just short of 3 + 2 = 5 s; the
  // next 0.2 s crosses it.
  Seconds(4.9);  // the form explodes, the level fails 3 s later, and its window 2 s after that
  EXPECT_FALSE(levelEnd().levelEndWindowShown());
  Seconds(0.2);
  EXPECT_TRUE(levelEnd().levelEndWindowShown());
  EXPECT_TRUE(gc().gameplayModel->UILevelFail->activeSelf());
}

TEST_F(GameplayFixture, AirRaidSlowsTimeFromAQuarterToTwoAndAQuarterSeconds) {
  Build(OneLevel(kKillLevel));
  Start();
  Tap("M");
  std::vector<float> scales;
  for (int i = 0; i < 60 * 3; i++) {
    // Sampled before the frame runs, so index i stands for i/60 s after the frame that took the
    // key, counted in engine frames whatever the time scale is.
    scales.push_back(Time::timeScale());
    Frames(1);
  }
  EXPECT_FLOAT_EQ(scales[15], 1.0f);   // 0.25 s
  EXPECT_FLOAT_EQ(scales[30], 0.1f);   // 0.5 s
  EXPECT_FLOAT_EQ(scales[135], 0.1f);  // 2.25 s
  EXPECT_FLOAT_EQ(scales[150], 1.0f);  // 2.5 s
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(GameplayFixture, RollPressedTwiceWithinTwoSecondsPlaysTwiceAndButtonReturnsOnTime) {
  Build(OneLevel(kKillLevel));
  Start();
  PlayerController& pc = *gc().currentPlayerController;
  ASSERT_TRUE(pc.rollButton && pc.rollOverSound);
  auto dustCopies = [this] {
    int n = 0;
    engine.ForEachObject([&](GameObject& g) { n += g.name() == "RollDust"; });
    return n;
  };
  Tap("Q");
  EXPECT_FALSE(pc.rollButton->activeSelf());
  Seconds(0.5);
  Tap("Q");  // nothing blocks a second press while the button is hidden
  Seconds(1.1);
  EXPECT_EQ(dustCopies(), 2);
  EXPECT_FALSE(pc.rollButton->activeSelf());
  Seconds(0.5);
  // About 2.13 s after the first press but only 1.6 s after the second, so the second press must
  // not restart the button's wait.
  EXPECT_TRUE(pc.rollButton->activeSelf());  // 2 s after the first press
}

TEST_F(GameplayFixture, JetIsHeldWithinTheLevelsAltitudeBand) {
  Build(OneLevel(
      R"({"levelObjective": "x", "targetCount": 5, "playerMinHeight": 20, "playerMaxHeight": 60, "players": ["Flying"]})"));
  Start();
  ASSERT_EQ(gc().currentPlayerType, PlayerType::Flying);
  GameObject& jet = gc().currentPlayerController->gameObject();
  // Put 10 units above the band's top, and later 10 below its bottom, so each limit is tested by
  // itself; 0.01 is left for rounding.
  jet.transform().SetPosition({0.0f, 70.0f, 0.0f});
  Frames(2);
  EXPECT_LE(jet.transform().position().y, 60.01f);
  jet.transform().SetPosition({0.0f, 10.0f, 0.0f});
  Frames(2);
  EXPECT_GE(jet.transform().position().y, 19.99f);
}

TEST_F(GameplayFixture, BrokenSceneDataStopsTheSetUpWithAReason) {
  // The level set holds a single mode, number 0, so 3 names none. The id must be stored before
  // Build, which reads it.
  Prefs::SetInt("MODE_ID", 3);
  Build(OneLevel(kKillLevel));
  EXPECT_EQ(gc().Part<LevelFlow>().setupError(), "no mode 3");
  // Longer than the 2.2 s wait of a first start, so a form chosen despite the error would show
  // here.
  Seconds(3.0);
  EXPECT_EQ(gc().currentPlayer, -1);
}

}  // namespace
}  // namespace mech::test
