// The end of a level: the deciding kill in slow motion, the level-won sequence and its coins and
// unlock, level fail, and the guards that keep a decided level decided.
#include <regex>

#include "content/scene/level_end_stage.h"
#include "foundation/pref_keys.h"
#include "gameplay/level_exit.h"
#include "gameplay/level_flow.h"
#include "gameplay_fixture.h"
#include "platform/anim/legacy_animation.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "player/bullet.h"
#include "player/player_controller.h"
#include "world/patrol.h"

namespace mech::test {
namespace {

constexpr const char* kThreeKills =
    R"({"levelObjective": "Take down 3 soldiers", "targetCount": 3, "maximumEnemiesAtATime": 3, "players": ["Robot"]})";

LevelSet Levels(const std::string& modesJson) {
  auto r = ParseLevelSet(modesJson, "test");
  EXPECT_TRUE(r.levels) << r.error;
  return r.levels.value_or(LevelSet{});
}

class LevelEndTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    Log::Clear();  // the log is the process's: start each test with none of the last one's lines
  }
  std::vector<Patrol*> Alive() {
    std::vector<Patrol*> out;
    for (Patrol* p : engine.FindObjectsOfType<Patrol>())
      if (!p->isDead()) out.push_back(p);
    return out;
  }
  // Waits (in play) until a soldier is up, then kills it where it stands or, given an offset,
  // at that offset from the player.
  // A level's last target comes with its boss wave: here the parachute drop, whose soldiers land
  // about 12 s after the call.
  void DropSoldiersAsTheLastTarget() {
    GameplayModel& m = *gc().gameplayModel;
    m.Tank = {};
    m.Helicopter = {};
    m.Police = {};
  }
  Patrol* WaitForSoldier() {
    for (int i = 0; i < 40 && Alive().empty(); i++) Seconds(0.5);
    auto alive = Alive();
    return alive.empty() ? nullptr : alive.front();
  }
  void KillAt(Patrol& soldier, const Vec3& offsetFromPlayer) {
    Vec3 at = gc().currentPlayerController->transform().position() + offsetFromPlayer;
    at.y = 0.0f;
    soldier.transform().SetPosition(at);
    soldier.OnHit(at);
  }
  int Coins() { return Prefs::GetInt("COINS", 100); }
  // Coins the log shows picked up (pickups lie about the arena and a player may walk into one).
  int PickedUpCoins() {
    int sum = 0;
    static const std::regex kLine(R"(Pickup: coins \+(\d+))");
    for (const auto& line : Log::All()) {
      std::smatch m;
      if (std::regex_search(line.text, m, kLine)) sum += std::stoi(m[1]);
    }
    return sum;
  }
  // Steps one frame at a time until `done` holds; the real seconds that took.
  double SecondsUntil(const std::function<bool()>& done, double limit) {
    double t = 0.0;
    while (!done() && t < limit) {
      Frames(1);
      t += 1.0 / 60.0;
    }
    return t;
  }
  bool WindowShown(const Ref<GameObject>& window) { return window && window->activeSelf(); }
};

struct WonCase {
  const char* name;
  float distance;        // of the deciding soldier from the player
  double levelComplete;  // real seconds from the kill to level complete
  const char* camera;    // the view of the kill
  float bossDeathDuration = 0.0f;
};

class LevelWon : public LevelEndTest, public ::testing::WithParamInterface<WonCase> {};

// The far kill hands over at once unless a boss cutscene set how long the bullet is watched; the
// close-up after 4 s.
TEST_P(LevelWon, DecidingKillRunsTheChainToTheWindow) {
  const WonCase c = GetParam();
  Build(OneLevel(kThreeKills));
  DropSoldiersAsTheLastTarget();
  Start();
  const int coinsAtStart = Coins();
  Log::Clear();
  Patrol* first = WaitForSoldier();
  ASSERT_NE(first, nullptr);
  KillAt(*first, {40.0f, 0.0f, 40.0f});
  EXPECT_FALSE(gc().phase.onLastTarget());
  Patrol* second = WaitForSoldier();
  ASSERT_NE(second, nullptr);
  KillAt(*second, {40.0f, 0.0f, 40.0f});
  EXPECT_TRUE(gc().phase.onLastTarget());  // one left: the boss wave was called
  Patrol* last = WaitForSoldier();
  ASSERT_NE(last, nullptr) << "the last target never came";
  ASSERT_EQ(last->gameObject().transform().parent(), &spawner().spawnModel->TargetParent->transform());
  levelEnd().currentBigBossDeathDuration = c.bossDeathDuration;
  KillAt(*last, {c.distance, 0.0f, 0.0f});

  // The kill itself: slow motion, the form and the HUD gone, one camera on the kill.
  EXPECT_TRUE(gc().phase.finished());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.002f);
  EXPECT_FALSE(gc().currentPlayerController->gameObject().activeSelf());
  ASSERT_TRUE(levelEnd().currentLastBulletCamera);
  EXPECT_EQ(levelEnd().currentLastBulletCamera->name(), c.camera);
  EXPECT_EQ(targets().currentTargetAchieved, 3);

  // From the kill on, frame by frame: when each step of the chain happens, in real seconds.
  auto& m = *gc().gameplayModel;
  double levelComplete = -1, normalSpeed = -1, banner = -1, window = -1, dancer = -1;
  for (double t = 1.0 / 60.0; t < 25.0 && window < 0; t += 1.0 / 60.0) {
    Frames(1);
    if (levelComplete < 0 && gc().phase.ended()) levelComplete = t;
    if (normalSpeed < 0 && Time::timeScale() == 1.0f) normalSpeed = t;
    if (dancer < 0)
      for (auto& robot : m.DancingRobots)
        if (robot->activeSelf()) {
          dancer = t;
          // Nothing of the kill's views is left to draw over the celebration.
          auto cameras = Camera::allCameras();
          ASSERT_EQ(cameras.size(), 1u);
          EXPECT_TRUE(cameras.front()->transform().IsChildOf(robot->transform()));
        }
    if (banner < 0 && WindowShown(m.UILevelCongrats)) {
      banner = t;
      EXPECT_EQ(m.YouWonCongratulateText->text, "LEVEL 1");
    }
    if (WindowShown(m.UILevelComplete)) window = t;
  }
  EXPECT_NEAR(levelComplete, c.levelComplete, 0.05);
  // Normal speed 7 s after the kill, whatever the sequence is doing then.
  EXPECT_NEAR(normalSpeed, 7.0, 0.05);
  EXPECT_NEAR(dancer - levelComplete, 0.1, 0.05);
  // The banner 6 s after level complete, the window 11 s after it.
  EXPECT_NEAR(banner - levelComplete, 6.0, 0.05);
  EXPECT_NEAR(window - levelComplete, 11.0, 0.05);
  EXPECT_EQ(Prefs::GetInt("UNLOCKED_LEVELS_0", 1), 2);
  EXPECT_EQ(Log::CountContaining("USER_COMPLETED_LEVEL_1"), 1u);
  EXPECT_FALSE(WindowShown(m.UILevelCongrats));
  for (auto& robot : m.DancingRobots) EXPECT_FALSE(robot->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f);

  const int expected = coinsAtStart + 3 * 10 + 1000 + PickedUpCoins();
  EXPECT_EQ(Coins(), expected);
  EXPECT_EQ(m.LCT->text, std::to_string(expected));
  EXPECT_EQ(targets().currentTargetAchieved, 3);  // the final shot's own kill did not count again
}

INSTANTIATE_TEST_SUITE_P(Views, LevelWon,
                         ::testing::Values(WonCase{"Far", 25.0f, 0.0, "BulletCam"},
                                           WonCase{"FarAfterABossCutscene", 25.0f, 3.0, "BulletCam", 3.0f},
                                           WonCase{"CloseUp", 5.0f, 4.0, "LastBulletCloseUp"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelEndTest, SecondToLastKillCallsTheBossWaveAndGroundsTheAirRaid) {
  Build(OneLevel(R"({"levelObjective": "x", "targetCount": 10, "maximumEnemiesAtATime": 12, "players": ["Robot"]})"));
  Start();
  std::vector<Patrol*> alive;
  for (int k = 0; k < 9; k++) {
    GameObject& s = engine.Instantiate(gc().gameplayModel->Enemies.front(), {50.0f, 0.0f, 3.0f * k}, Identity());
    alive.push_back(s.GetComponent<Patrol>());
  }
  Frames(1);
  for (auto& pc : gc().gameplayModel->playersList) pc->isAirRaid = true;
  const int budget = spawner().maximumEnemies;
  for (int k = 0; k < 8; k++)
    alive[static_cast<size_t>(k)]->OnHit(alive[static_cast<size_t>(k)]->transform().position());
  EXPECT_FALSE(gc().phase.onLastTarget());
  EXPECT_FALSE(Log::Contains("Boss wave"));
  EXPECT_FALSE(targets().currentBossEnemy);
  alive[8]->OnHit(alive[8]->transform().position());  // the 9th of 10
  EXPECT_TRUE(gc().phase.onLastTarget());
  EXPECT_FALSE(targets().bossEnemyDead);
  EXPECT_TRUE(targets().currentBossEnemy);
  EXPECT_TRUE(gc().gameplayModel->UIWarningLevelBoss->activeSelf());
  EXPECT_FALSE(gc().gameplayModel->WarningTextComponent->text.empty());
  for (auto& pc : gc().gameplayModel->playersList) {
    EXPECT_FALSE(pc->isAirRaid);
    ASSERT_TRUE(pc->AirRaidButton);
    EXPECT_FALSE(pc->AirRaidButton->activeSelf());
  }
  EXPECT_EQ(spawner().maximumEnemies, budget) << "the last target is the boss wave's, not one more soldier";
  EXPECT_FALSE(gc().phase.finished());
}

TEST_F(LevelEndTest, SingleTargetLevelCallsNoBossWaveAndEndsOnTheFirstKill) {
  Build(OneLevel(R"({"levelObjective": "x", "targetCount": 1, "players": ["Robot"]})"));
  Start();
  // The spawner's budget is 0 here: bring a soldier in by hand.
  GameObject& soldier = engine.Instantiate(gc().gameplayModel->Enemies.front(), {5.0f, 0.0f, 0.0f}, Identity());
  Patrol* p = soldier.GetComponent<Patrol>();
  KillAt(*p, {5.0f, 0.0f, 0.0f});
  EXPECT_TRUE(gc().phase.finished());
  EXPECT_FALSE(gc().phase.onLastTarget());
  EXPECT_FALSE(Log::Contains("Boss wave"));
}

TEST_F(LevelEndTest, DeathsAfterTheLevelIsDecidedAreIgnored) {
  Build(OneLevel(R"({"levelObjective": "x", "targetCount": 2, "maximumEnemiesAtATime": 2, "players": ["Robot"]})"));
  DropSoldiersAsTheLastTarget();
  Start();
  Patrol* a = WaitForSoldier();
  ASSERT_NE(a, nullptr);
  KillAt(*a, {30.0f, 0.0f, 0.0f});
  Patrol* b = WaitForSoldier();
  ASSERT_NE(b, nullptr);
  GameObject& stray = engine.Instantiate(gc().gameplayModel->Enemies.front(), {60.0f, 0.0f, 0.0f}, Identity());
  KillAt(*b, {30.0f, 0.0f, 0.0f});
  ASSERT_TRUE(gc().phase.finished());
  const int coins = Coins();
  const int instanced = spawner().currentInstancedEnemies;
  Log::Clear();
  targets().OnEnemyDeath(&stray, stray.transform().position());
  b->OnHit(b->transform().position());  // a second hit on the deciding soldier
  EXPECT_EQ(targets().currentTargetAchieved, 2);
  EXPECT_EQ(Coins(), coins);
  EXPECT_EQ(spawner().currentInstancedEnemies, instanced);
  EXPECT_FALSE(Log::Contains("Enemy down"));
  // Neither a player death nor a level fail after the level is won does anything.
  vitals().TakeDamage(vitals().currentHealth);
  EXPECT_FALSE(gc().phase.playerDown());
  Frames(2);
  levelEnd().LevelFail();
  Seconds(14.0);
  EXPECT_FALSE(Log::Contains("USER_FAILED_LEVEL_"));
  EXPECT_FALSE(gc().gameplayModel->UILevelFail->activeSelf());
  EXPECT_TRUE(gc().gameplayModel->UILevelComplete->activeSelf());
}

TEST_F(LevelEndTest, KilledSoldierIsCountedOnce) {
  Build(OneLevel(kThreeKills));
  Start();
  Patrol* p = WaitForSoldier();
  ASSERT_NE(p, nullptr);
  const int coins = Coins();
  Vec3 at = p->transform().position();
  p->OnHit(at);
  p->OnHit(at);
  p->Death();
  Frames(2);
  EXPECT_EQ(targets().currentTargetAchieved, 1);
  EXPECT_EQ(Coins(), coins + 10);
}

TEST_F(LevelEndTest, FailedByDamageShowsTheWindowTwoSecondsAfterTheFailAndPaysNothing) {
  Build(OneLevel(kThreeKills));
  Start();
  ASSERT_FALSE(Prefs::HasKey("COINS"));
  vitals().TakeDamage(vitals().currentHealth);
  ASSERT_TRUE(gc().phase.playerDown());
  double toFail = SecondsUntil([] { return Log::Contains("USER_FAILED_LEVEL_1"); }, 10.0);
  EXPECT_NEAR(toFail, 3.0, 0.05);  // the form explodes first
  // The analytics service is not ready: the one line that says so, nothing sent.
  EXPECT_EQ(Log::CountContaining("USER_FAILED_LEVEL_1"), 1u);
  EXPECT_TRUE(Log::Contains("Analytics: cannot be used, its dependencies were not found (USER_FAILED_LEVEL_1)"));
  double toWindow = SecondsUntil([this] { return gc().gameplayModel->UILevelFail->activeSelf(); }, 10.0);
  EXPECT_NEAR(toWindow, 2.0, 0.05);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f);
  EXPECT_FALSE(Prefs::HasKey("COINS"));
  EXPECT_EQ(gc().gameplayModel->LFT->text, "100");
  EXPECT_FALSE(gc().gameplayModel->UILevelComplete->activeSelf());
  // A level complete after the fail does nothing.
  levelEnd().LevelComplete();
  EXPECT_FALSE(Prefs::HasKey("COINS"));
  EXPECT_FALSE(Prefs::HasKey("UNLOCKED_LEVELS_0"));
}

// The window shows what this level paid next to the purse, and the robot that was played dances
// in the skin confirmed for it, not any of the stage's robots in its own colours.
TEST_F(LevelEndTest, WonWindowShowsTheLevelsCoinsAndThePlayedRobotCelebrates) {
  robots = 2;
  Prefs::SetInt("PLAYER_ID", 1);
  Prefs::SetInt(keys::SelectedPlayerIndex(0), 3);
  Prefs::SetInt(keys::PlayerIndex(0, 3), 1);  // owned
  Build(OneLevel(kThreeKills));
  Start();
  Prefs::SetInt("COINS", 500);    // what the purse held before this level's own pay
  targets().AddCoins(10, false);  // a kill
  targets().AddCoins(25, false);  // a pickup
  levelEnd().LevelComplete();
  auto& m = *gc().gameplayModel;
  ASSERT_EQ(m.DancingRobots.size(), 2u);
  Seconds(0.3);
  GameObject& played = *m.DancingRobots[1];
  EXPECT_TRUE(played.activeSelf());
  EXPECT_FALSE(m.DancingRobots[0]->activeSelf());
  auto* paint = played.GetComponent<PlayerMaterialChange>();
  ASSERT_NE(paint, nullptr);
  auto* body = played.transform().FindDeep("Model")->gameObject().GetComponent<MeshRenderer>();
  ASSERT_NE(body, nullptr);
  ASSERT_FALSE(body->sharedMaterials().empty());
  EXPECT_EQ(body->sharedMaterials().front(), paint->Material_[3].front());
  SecondsUntil([&] { return m.UILevelComplete->activeSelf(); }, 15.0);
  ASSERT_TRUE(m.UILevelComplete->activeSelf());
  const int earned = 10 + 25 + 1000 + PickedUpCoins();
  EXPECT_EQ(m.LevelCoinsText->text, "+" + std::to_string(earned));
  EXPECT_EQ(m.LCT->text, std::to_string(500 + earned));
}

struct UnlockCase {
  int mode, level;
  int storedBefore;  // 0: absent
  int expectedAfter;
  const char* completionEvent;  // null: none
};

class Unlock : public LevelEndTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(Unlock, OnlyTheNewestLevelOpensTheNext) {
  const UnlockCase c = GetParam();
  const std::string level = R"({"levelObjective": "x", "targetCount": 5, "players": ["Car", "Robot"]})";
  std::string levels = level;
  for (int i = 0; i < 5; i++) levels += "," + level;
  Prefs::SetInt("MODE_ID", c.mode);
  Prefs::SetInt("LEVEL_ID", c.level);
  // The shipped modes' kinds: the campaign, the open world, the untold stories.
  Build(Levels(R"({"modes": [{"levels": [)" + levels + R"(]}, {"analytics": "OpenWorld", "levels": [)" + levels +
               R"(]}, {"analytics": "Untold", "levels": [)" + levels + "]}]}"));
  ASSERT_EQ(gc().Part<LevelFlow>().setupError(), "");
  const std::string key = "UNLOCKED_LEVELS_" + std::to_string(c.mode);
  if (c.storedBefore) Prefs::SetInt(key, c.storedBefore);
  Log::Clear();
  levelEnd().LevelComplete();
  EXPECT_EQ(Prefs::GetInt(key, 1), c.expectedAfter);
  if (c.completionEvent)
    EXPECT_EQ(Log::CountContaining(c.completionEvent), 1u);
  else
    EXPECT_FALSE(Log::Contains("USER_COMPLETED"));
  EXPECT_EQ(Prefs::GetInt("COINS", 100), 1100);
}

INSTANTIATE_TEST_SUITE_P(Rules, Unlock,
                         ::testing::Values(UnlockCase{0, 0, 0, 2, "USER_COMPLETED_LEVEL_1"},
                                           UnlockCase{0, 2, 5, 5, "USER_COMPLETED_LEVEL_3"},
                                           UnlockCase{0, 4, 5, 6, "USER_COMPLETED_LEVEL_5"},
                                           UnlockCase{0, 2, 3, 4, "USER_COMPLETED_LEVEL_3"},
                                           UnlockCase{1, 0, 0, 2, nullptr},
                                           UnlockCase{2, 1, 2, 3, "USER_COMPLETED_UNTOLD_CAR"}));

struct NextCase {
  int mode, level, levelCount;
  int storedAfter;
  int sceneLoaded;
};

class NextButton : public LevelEndTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextButton, StoresTheNextLevelAndLoadsTheRightScene) {
  const NextCase c = GetParam();
  std::vector<int> loads;
  SceneRegistry::Register(0, "Menu", [&loads](Engine&) { loads.push_back(0); });
  SceneRegistry::Register(1, "Gameplay", [&loads](Engine&) { loads.push_back(1); });
  const std::string level = R"({"levelObjective": "x", "targetCount": 5, "players": ["Robot"]})";
  std::string levels = level;
  for (int i = 1; i < c.levelCount; i++) levels += "," + level;
  std::string modes = "{\"levels\": [" + levels + "]}";
  std::string campaign = "{\"levelsInARow\": 6, \"levels\": [" + levels + "]}";  // as shipped
  Prefs::SetInt("MODE_ID", c.mode);
  Prefs::SetInt("LEVEL_ID", c.level);
  engine.LoadSceneNow(1);  // the gameplay scene is the active one
  loads.clear();
  Build(Levels(R"({"modes": [)" + campaign + "," + modes + "," + modes + "]}"));
  ASSERT_EQ(gc().Part<LevelFlow>().setupError(), "");
  gc().Part<LevelExit>().Next();
  Frames(1);
  EXPECT_EQ(Prefs::GetInt("LEVEL_ID", 0), c.storedAfter);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0], c.sceneLoaded);
  SceneRegistry::Clear();
}

INSTANTIATE_TEST_SUITE_P(Rules, NextButton,
                         ::testing::Values(NextCase{0, 2, 10, 3, 1}, NextCase{0, 5, 10, 6, 0}, NextCase{0, 4, 5, 4, 1},
                                           NextCase{2, 0, 4, 1, 0}));

// A deciding vehicle has no spine and no soldier mind: it is filmed from its root in the same
// pose, left to its own death, and the level goes on to the level-won sequence 4 s later, also
// when the vehicle's removal comes in the same frame.
TEST_F(LevelEndTest, DecidingVehicleUpCloseIsFilmedFromItsRoot) {
  Build(OneLevel(R"({"levelObjective": "x", "targetCount": 1, "players": ["Robot"]})"));
  Start();
  Vec3 player = gc().currentPlayerController->transform().position();
  GameObject& tank = engine.CreateObject("Tank");
  tank.transform().SetPosition({player.x + 6.0f, 0.0f, player.z});
  tank.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  targets().OnEnemyDeath(&tank, tank.transform().position());
  engine.Destroy(&tank);
  ASSERT_TRUE(gc().phase.finished());
  ASSERT_TRUE(levelEnd().currentLastBulletCamera);
  GameObject& view = *levelEnd().currentLastBulletCamera;
  EXPECT_EQ(view.name(), "LastBulletCloseUp");
  EXPECT_EQ(view.transform().parent(), nullptr);
  // The spine's pose (-2.5, -1, 7.25) taken from the root lifted by a spine's height.
  Vec3 expected = Vec3(player.x + 6.0f, 0.0f, player.z) + FromEuler({0.0f, 90.0f, 0.0f}) * Vec3(-2.5f, 0.5f, 7.25f);
  EXPECT_NEAR(glm::distance(view.transform().position(), expected), 0.0f, 1e-3f);
  EXPECT_TRUE(view.GetComponent<Camera>()->enabled());
  double toComplete = SecondsUntil([this] { return gc().phase.ended(); }, 10.0);
  EXPECT_NEAR(toComplete, 4.0, 0.05);
}

struct FormCase {
  const char* name;
  const char* players;
  float toRobotSeconds;  // the car's transformation time back to the robot
  double levelComplete;  // real seconds from the last checkpoint
};

class LevelWonOnForm : public LevelEndTest, public ::testing::WithParamInterface<FormCase> {};

// The last checkpoint goes straight to the level-won sequence: on the robot level complete comes
// at once; on the car the fade comes 0.25 s before the transformation's end and the level
// completes 0.5 s after the fade, on the robot form.
TEST_P(LevelWonOnForm, LastCheckpointTurnsBackIntoTheRobotFirst) {
  const FormCase c = GetParam();
  Build(OneLevel(std::string(R"({"levelObjective": "x", "targetType": "Checkpoint", "targetCount": 50, "players": )") +
                 c.players + "}"));
  Start();
  gc().currentPlayerController->transformationGroups.push_back({c.toRobotSeconds, PlayerType::Robot, {}, Vec3(0.0f)});
  Log::Clear();
  const int coins = Coins();
  targets().currentTargetAchieved = 49;  // the pickups lying about may already have counted some
  targets().AddCoins(10, true);
  double toComplete = SecondsUntil([this] { return gc().phase.ended(); }, 10.0);
  EXPECT_NEAR(toComplete, c.levelComplete, 0.05);
  EXPECT_EQ(gc().currentPlayerType, PlayerType::Robot);
  EXPECT_EQ(gc().currentPlayerController->playerType, PlayerType::Robot);
  for (PlayerType t : {PlayerType::Robot, PlayerType::Car, PlayerType::Flying, PlayerType::Animal})
    if (Camera* cam = gc().GetCurrentCamera(t)) EXPECT_FALSE(cam->enabled());
  EXPECT_EQ(Coins(), coins + 10 + 1000 + PickedUpCoins());
}

INSTANTIATE_TEST_SUITE_P(Forms, LevelWonOnForm,
                         ::testing::Values(FormCase{"Robot", R"(["Robot", "Car"])", 1.5f, 0.0},
                                           FormCase{"Car", R"(["Car", "Robot"])", 1.5f, 1.75}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bullet on its own: 25 m from a soldier in slow motion it plays its clip at the real pace,
// lets its camera go near the hit point, and kills the soldier on arrival.
TEST_F(LevelEndTest, FinalShotBulletFliesItsCameraAndKillsOnArrival) {
  Build(OneLevel(kThreeKills));
  Start();
  GameObject& target = engine.Instantiate(gc().gameplayModel->Enemies.front(), {0.0f, 0.0f, 25.0f}, Identity());
  Time::SetTimeScale(0.1f);
  Time::SetFixedDeltaTime(0.002f);
  GameObject& shot = engine.Instantiate(content::LastBulletPrefab(), {0.0f, 1.0f, 0.0f}, Identity());
  Bullet& bullet = *shot.GetComponent<Bullet>();
  bullet.SetAttributes(&target, {0.0f, 2.5f, 25.0f});
  Frames(2);
  EXPECT_NEAR(shot.GetComponent<Animation>()->State(Bullet::kClipName)->speed, 10.0f, 1e-3f);
  EXPECT_FALSE(bullet.bulletMesh->activeSelf());
  Seconds(0.25);
  EXPECT_TRUE(bullet.bulletMesh->activeSelf());
  Seconds(0.1);
  EXPECT_TRUE(bullet.bulletTailObject->activeSelf());
  // Faces away from its goal while it creeps towards it.
  EXPECT_LT(glm::dot(shot.transform().forward(), Vec3(0.0f, 0.06f, 1.0f)), 0.0f);
  EXPECT_GT(shot.transform().position().z, 0.0f);
  EXPECT_LT(shot.transform().position().z, 5.0f);
  EXPECT_FALSE(bullet.isCamSeparated());
  Seconds(1.4);  // 1.6 s into the clip: sent home over one real second
  Seconds(1.1);
  EXPECT_NEAR(glm::distance(shot.transform().position(), Vec3(0.0f, 2.5f, 25.0f)), 0.0f, 0.05f);
  EXPECT_TRUE(bullet.isCamSeparated());
  EXPECT_EQ(bullet.cam->transform().parent(), nullptr);
  EXPECT_FALSE(bullet.bulletMesh->activeSelf());
  EXPECT_TRUE(target.GetComponent<Patrol>() == nullptr || target.GetComponent<Patrol>()->isDead());
  Seconds(2.0);
  EXPECT_NEAR(bullet.cam->fieldOfView, 80.0f, 0.01f);
  // Deactivating the bullet takes its separated camera down with it.
  shot.SetActive(false);
  EXPECT_FALSE(bullet.cam->gameObject().activeSelf());
}

}  // namespace
}  // namespace mech::test
