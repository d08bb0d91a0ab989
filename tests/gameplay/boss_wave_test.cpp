// The boss waves that end a level: what each wave shows and brings, and when; the robot bosses'
// entrance and their stored rotation; the endless level's waves; and the deciding boss kill.
#include "content/scene/boss_content.h"
#include "content/scene/effects.h"
#include "gameplay/boss_encounter.h"
#include "gameplay/enemy_boss.h"
#include "gameplay_fixture.h"
#include "menu/cutscene_ui.h"
#include "platform/kits/weapons/health_pool.h"
#include "platform/kits/weapons/weapon_launcher.h"
#include "platform/render/camera.h"
#include "player/player_controller.h"
#include "world/helicopter.h"
#include "world/parachute_drop.h"
#include "world/patrol.h"
#include "world/police_car.h"
#include "world/tank.h"

namespace mech::test {
namespace {

// Builds the JSON of one level by joining text. The boss name goes in unescaped, so it must be a
// plain word; Robot is the one player form listed.
std::string Level(const char* boss, int targets = 5, bool endless = false) {
  return std::string(R"({"levelObjective": "x", "targetCount": )") + std::to_string(targets) +
         R"(, "maximumEnemiesAtATime": 2, "BigBossType": ")" + boss + R"(", "isEndless": )" +
         (endless ? "true" : "false") + R"(, "players": ["Robot"]})";
}

class BossWaveTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    Log::Clear();
  }
  // A started level with its spawner quiet and no soldier about, the player out of harm's way.
  void StartQuiet(const std::string& levelJson) {
    // The level has to be built and started before its spawner can be silenced. Stopping the
    // sequences comes before removing the soldiers, so that no running spawn puts new ones back,
    // and the enemy count is then zeroed by hand to match the emptied street.
    Build(OneLevel(levelJson));
    Start();
    spawner().StopAllSequences();
    for (Patrol* p : engine.FindObjectsOfType<Patrol>()) engine.DestroyImmediate(&p->gameObject());
    spawner().currentInstancedEnemies = 0;
    // Far more health than a test can wear away, so stray fire does not end the level in the
    // middle of a timed wait.
    vitals().currentHealth = 100000000;
    Frames(1);
  }
  BossEncounter& wave() { return gc().Part<BossEncounter>(); }
  GameplayModel& m() { return *gc().gameplayModel; }
  CutsceneUI& cutscene() { return *CutsceneUI::Instance(); }
  bool BannerShown() { return m().UIWarningLevelBoss->activeSelf(); }
  // Just under 1 rather than equal to it: a HUD that is still fading counts as not shown.
  bool HudShown() { return m().gameplayUI->alpha > 0.99f; }
  template <class T>
  int Count() {
    // Adds 1 for each object active in the hierarchy, so one under a disabled parent is not
    // counted.
    int n = 0;
    for (T* t : engine.FindObjectsOfType<T>()) n += t->gameObject().activeInHierarchy();
    return n;
  }
  // Steps until `done` holds: the real seconds that took, or -1.
  double SecondsUntil(const std::function<bool()>& done, double limit = 30.0) {
    // The condition is tested before each step, so one that already holds gives 0 and costs no
    // frame. After the last step it is tested once more, and success there returns the limit
    // itself. Results are in steps of 1/60 s, which is why callers compare with a tolerance.
    for (double t = 0.0; t < limit; t += 1.0 / 60.0) {
      if (done()) return t;
      Frames(1);
    }
    return done() ? limit : -1.0;
  }
};

// ---------------------------------------------------------------- the waves' timetable

struct WaveCase {
  // Serves both as the test's name suffix and as the switch for its branches. For Tank and
  // Helicopter it is also the level's boss type; Police and Parachute run on a Random level.
  const char* name;
  const char* banner;
  double arrival;  // when what the wave brings is there (-1: nothing comes at 5 s)
  double hudBack;  // when the cutscene state ends and the HUD is back
};

// Each WaveCase gets a fixture of its own, so the prefabs emptied for one wave are not carried
// into the next.
class WaveTimetable : public BossWaveTest, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(WaveTimetable, BannerCutsceneArrivalAndHudComeAtTheirTimes) {
  const WaveCase c = GetParam();
  const std::string type = c.name;
  StartQuiet(Level(type == "Police" || type == "Parachute" ? "Random" : c.name));
  if (type == "Police" || type == "Parachute") {
    // A random wave with one candidate left.
    m().Tank = {};
    // Emptying the prefabs of the other waves leaves the random choice a single outcome, which
    // makes the case repeatable.
    m().Helicopter = {};
    if (type == "Police")
      m().Parachute = {};
    else
      m().Police = {};
  }
  // Taken before the call, so later checks measure only what the wave adds.
  const int alive = spawner().currentInstancedEnemies, created = spawner().instancedCount;
  wave().SpawnBossEnemies();
  EXPECT_FALSE(targets().bossEnemyDead);
  EXPECT_TRUE(targets().currentBossEnemy) << "something holds the boss's place from the call on";
  EXPECT_TRUE(BannerShown());
  EXPECT_EQ(m().WarningTextComponent->text, c.banner);
  EXPECT_TRUE(cutscene().isCutscene);
  EXPECT_FALSE(m().CoinAddObject->activeSelf());
  // The HUD needs a moment to start fading, so its alpha is read two frames after the call and not
  // at once.
  Frames(2);
  EXPECT_FALSE(HudShown());

  // Each wave has its own sign of arrival: one vehicle, the full number of police cars, or the
  // drop object switched on, which happens before any soldier has landed.
  auto arrived = [&] {
    if (type == "Tank") return Count<Tank>() == 1;
    if (type == "Helicopter") return Count<Helicopter>() == 1;
    if (type == "Police") return Count<PoliceCar>() == BossEncounter::kPoliceCars;
    if (type == "Parachute") return m().Parachute->activeSelf();
    return false;
  };
  // Here -1 means not seen yet. Each time is written once, at the first frame that shows the
  // event, and an event that never comes fails its EXPECT_NEAR below.
  double arrival = -1, hudBack = -1, bannerGone = -1;
  // Starts at 2/60 because two frames have already run. The reading is taken after the step, so it
  // trails the real elapsed time by one frame, about 0.017 s, well inside the 0.05 s tolerance.
  for (double t = 2.0 / 60.0; t < 16.0; t += 1.0 / 60.0) {
    Frames(1);
    if (arrival < 0 && arrived()) {
      arrival = t;
      if (type == "Tank" || type == "Helicopter") {
        // Checked in the very frame the vehicle appears: it must be counted as an enemy on
        // arrival, once as alive and once as created.
        EXPECT_EQ(spawner().currentInstancedEnemies, alive + 1);
        EXPECT_EQ(spawner().instancedCount, created + 1);
      }
    }
    if (hudBack < 0 && !cutscene().isCutscene) {
      hudBack = t;
      // The HUD fades back in over a second from here.
      EXPECT_FALSE(HudShown());
    }
    if (bannerGone < 0 && !BannerShown()) bannerGone = t;
  }
  EXPECT_NEAR(arrival, c.arrival, 0.05);
  EXPECT_NEAR(hudBack, c.hudBack, 0.05);
  EXPECT_NEAR(bannerGone, 12.0, 0.05);
  // By 16 s even the longest cutscene, 13 s for the parachutes, has had its one-second fade.
  EXPECT_TRUE(HudShown());
  if (type == "Tank" || type == "Helicopter") {
    GameObject* vehicle = targets().currentBossEnemy.get();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_NE(vehicle->GetComponent<HealthPool>(), nullptr) << "the vehicle itself holds the boss's place";
    EXPECT_EQ(vehicle->transform().parent(), &spawner().spawnModel->TargetParent->transform());
  }
  // A lower bound only: the cars must be counted, and further spawns do not fail the test.
  if (type == "Police") EXPECT_GE(spawner().instancedCount, created + BossEncounter::kPoliceCars);
  if (type == "Parachute") {
    EXPECT_FALSE(m().Parachute->activeSelf()) << "the drop object goes at 13 s";
    // StartQuiet removed all earlier patrols, so the three found here belong to the drop.
    EXPECT_EQ(Count<Patrol>(), 3) << "its soldiers came down";
  }
}

INSTANTIATE_TEST_SUITE_P(Waves, WaveTimetable,
                         ::testing::Values(WaveCase{"Tank", "DEFEND YOURSELF FROM TANK ATTACK", 5.0, 11.5},
                                           WaveCase{"Helicopter", "DEFEND YOURSELF FROM HELICOPTER ATTACK", 5.0, 11.5},
                                           WaveCase{"Police", "POLICE IS ALERTED. DEFEND YOURSELF", 5.0, 11.5},
                                           WaveCase{"Parachute", "MORE ENEMIES ARE COMING IN", 5.0, 13.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The drop: soldiers float down from high up ahead of the player, where it looks, and each lands
// as one enemy.
TEST_F(BossWaveTest, TheParachuteDropBringsSoldiersDownFromTheSkyAheadOfThePlayer) {
  StartQuiet(Level("Random"));
  m().Tank = {};
  m().Helicopter = {};
  m().Police = {};
  wave().SpawnBossEnemies();
  // Just past the 5 s at which the drop object switches on, so the soldiers exist but are still
  // high up.
  Seconds(5.1);
  auto troopers = engine.FindObjectsOfType<Paratrooper>();
  ASSERT_EQ(troopers.size(), 3u);
  Vec3 player = gc().currentPlayerController->transform().position();
  Vec3 look = gc().GetCurrentCamera(gc().currentPlayerType)->transform().forward();
  // The camera's pitch is flattened out, so that only its heading counts. The 0.7 below then
  // allows about 45 degrees to either side.
  look = glm::normalize(Vec3(look.x, 0.0f, look.z));
  for (Paratrooper* p : troopers) {
    EXPECT_GT(p->transform().position().y, 20.0f) << "in the sky";
    Vec3 to = Vec3(p->landingPoint.x, 0.0f, p->landingPoint.z) - Vec3(player.x, 0.0f, player.z);
    EXPECT_GT(glm::dot(glm::normalize(to), look), 0.7f) << "in front of the camera";
    EXPECT_LT(glm::length(to), 45.0f);
  }
  // Read while the soldiers are in the air: the count must rise by three on landing, not when they
  // appear. At 9.1 s none is down, at 12.6 s all three are.
  const int alive = spawner().currentInstancedEnemies;
  Seconds(4.0);
  EXPECT_EQ(Count<Patrol>(), 0) << "still coming down";
  Seconds(3.5);
  EXPECT_EQ(Count<Patrol>(), 3);
  EXPECT_EQ(spawner().currentInstancedEnemies, alive + 3);
}

// ---------------------------------------------------------------- robot bosses

TEST_F(BossWaveTest, GreenRobotWavesMoveTheStoredRotationAndLandBossZero) {
  StartQuiet(Level("GreenRobot"));
  ASSERT_EQ(EnemyBoss::Instance()->bosses.size(), 2u);
  EXPECT_EQ(Prefs::GetInt("BOSS_ID", 0), 0);
  wave().SpawnBossEnemies();
  EXPECT_EQ(m().WarningTextComponent->text, EnemyBoss::Instance()->EnemyBossWarningString);
  // Brackets the start of the slowed entrance between 3.4 and 3.6 s after the call. Until then
  // neither the stored rotation nor the time scale may change.
  Seconds(3.4);
  EXPECT_EQ(Prefs::GetInt("BOSS_ID", 0), 0) << "the entrance's cutscene has not begun";
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  Seconds(0.2);
  EXPECT_EQ(Prefs::GetInt("BOSS_ID", 0), 1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.85f);
  // The physics step shrinks with the time scale, 0.02 × 0.85 = 0.017, and has to be restored
  // along with it.
  EXPECT_NEAR(Time::fixedDeltaTime(), 0.017f, 1e-6f);
  Seconds(25.0);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  ASSERT_NE(engine.Find("Enemies/GreenRobotBoss"), nullptr) << "boss 0 whatever the rotation says";
  // With two bosses the stored number goes 0, 1, 0 over the two waves.
  wave().SpawnBossEnemies();
  Seconds(4.0);
  EXPECT_EQ(Prefs::GetInt("BOSS_ID", 0), 0) << "the second wave stores the rotation's next, wrapped";
}

TEST_F(BossWaveTest, AYellowWaveWithOneBossUsesTheRotationsOnlyNumber) {
  StartQuiet(Level("YellowRobot"));
  EnemyBoss& bosses = *EnemyBoss::Instance();
  // With a single entry the next number wraps straight back to 0, and the yellow wave must fall
  // back on the boss that exists.
  bosses.bosses.resize(1);  // only the green one configured
  Prefs::SetInt("BOSS_ID", 0);
  wave().SpawnBossEnemies();
  Seconds(9.0);
  EXPECT_EQ(Prefs::GetInt("BOSS_ID", 0), 0);
  EXPECT_NE(engine.Find("Enemies/GreenRobotBoss"), nullptr);
}

// 8.5 s of cutscene: the boss stands 0.5 s of real time plus 0.45 × 8.5 = 3.825 s of game time
// (4.5 s of real time at 0.85) after the call; the warning sounds at 10 s.
TEST_F(BossWaveTest, ARobotBossEntranceCreatesTheBossAfterHalfASecondAndItsSlowedCutscene) {
  StartQuiet(Level("GreenRobot"));
  EnemyBoss& bosses = *EnemyBoss::Instance();
  Boss& boss = bosses.bosses[0];
  boss.cutsceneDuration = 8.5f;
  Camera* cutsceneCamera = boss.cutsceneObject->GetComponentInChildren<Camera>(true);
  ASSERT_NE(cutsceneCamera, nullptr);
  Camera* formCamera = gc().GetCurrentCamera(gc().currentPlayerType);
  const int alive = spawner().currentInstancedEnemies;
  // Called directly, without the wave's lead-in, so every time below counts from this line.
  bosses.Spawn(0);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  // One frame beyond the half second, so the cutscene has surely begun when it is checked.
  Seconds(0.5 + 1.0 / 60.0);
  EXPECT_TRUE(cutscene().isCutscene);
  EXPECT_TRUE(boss.cutsceneObject->activeSelf());
  EXPECT_FALSE(formCamera->enabled());
  EXPECT_EQ(spawner().currentInstancedEnemies, alive + 1) << "counted at once, not when it stands";
  EXPECT_FLOAT_EQ(levelEnd().currentBigBossDeathDuration, boss.currentBigBossDeathDuration);
  const Vec3 first = boss.cameraTransforms[0]->position();
  EXPECT_LT(glm::distance(cutsceneCamera->transform().position(), first), 1e-3f);
  // This wait starts 0.5 s and one frame after the call, so both are added back before comparing
  // with 0.5 + 4.5 = 5.0 s.
  double created = SecondsUntil([&] { return engine.Find("Enemies/GreenRobotBoss") != nullptr; }, 10.0);
  EXPECT_NEAR(0.5 + 1.0 / 60.0 + created, 0.5 + 3.825 / 0.85, 0.05);
  EXPECT_FALSE(boss.cutsceneObject->activeSelf());
  EXPECT_TRUE(formCamera->enabled());
  EXPECT_FALSE(cutscene().isCutscene);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  EXPECT_EQ(targets().currentBossEnemy.get(), engine.Find("Enemies/GreenRobotBoss"));
  EXPECT_GT(cutsceneCamera->fieldOfView, 50.0f) << "the zoom out toward 90";
  // The warning, 10 s after the call.
  AudioSource& voice = *m().VoiceOverSource;
  const int shots = voice.oneShotCount();
  // Subtracts the time already spent, to stop at 9.9 s after the call; the next 0.2 s cross the 10
  // s mark.
  Seconds(9.9 - (0.5 + 1.0 / 60.0 + created));
  EXPECT_EQ(voice.oneShotCount(), shots);
  Seconds(0.2);
  EXPECT_EQ(voice.oneShotCount(), shots + 1);
}

TEST_F(BossWaveTest, TheRobotBossCutsCameraAtHalfItsDuration) {
  StartQuiet(Level("GreenRobot"));
  EnemyBoss& bosses = *EnemyBoss::Instance();
  Boss& boss = bosses.bosses[0];
  boss.isLookAt = false;  // so only the cut moves the camera
  boss.isShake = false;
  boss.cutsceneDuration = 10.0f;
  Camera& cam = *boss.cutsceneObject->GetComponentInChildren<Camera>(true);
  bosses.Spawn(0);
  // Half of 10 s is 5 s, counted after the initial half second, so the cut falls at 5.5 s; the
  // checks sit at 5.4 and 5.6 s. It follows real time: 5 s of game time at 0.85 would take about
  // 5.9 s.
  Seconds(0.5 + 4.9);
  EXPECT_LT(glm::distance(cam.transform().position(), boss.cameraTransforms[0]->position()), 1e-3f);
  Seconds(0.2);
  EXPECT_LT(glm::distance(cam.transform().position(), boss.cameraTransforms[1]->position()), 1e-3f);
}

// ---------------------------------------------------------------- endless levels

TEST_F(BossWaveTest, OnTheEndlessLevelKillFifteenWithATankAliveCallsNoWave) {
  // A target of 1000 keeps the kills below from completing the level.
  StartQuiet(Level("Tank", 1000, true));
  // Reports the death straight to the target count without any shooting, then removes the soldier
  // at once so that none pile up.
  auto kill = [&] {
    GameObject& s = engine.Instantiate(content::SoldierPrefab(true), {0.0f, 0.0f, -40.0f}, Identity());
    targets().OnEnemyDeath(&s, s.transform().position());
    engine.DestroyImmediate(&s);
  };
  GameObject& tank =
      engine.Instantiate(m().Tank, {30.0f, 0.0f, 0.0f}, Identity(), &spawner().spawnModel->TargetParent->transform());
  // The tank is put in the boss's place by hand, which is what makes the wave due at kill 15 hold
  // back.
  targets().SetBossEnemy(&tank);
  for (int i = 0; i < 15; i++) kill();
  EXPECT_FALSE(BannerShown()) << "a live tank at kill 15 holds the wave back";
  HealthPool& pool = *tank.GetComponent<HealthPool>();
  // Damage equal to the remaining hit points kills the tank in one record and frees the boss's
  // place.
  pool.ApplyDamageRecord(DamageRecord{pool.hitPoints, {}});  // kill 16
  Frames(1);
  for (int i = 0; i < 14; i++) kill();  // 30
  EXPECT_TRUE(BannerShown()) << "kill 30 after the tank's death calls a wave";
}

}  // namespace
}  // namespace mech::test

namespace mech::test {
namespace {

// The player's weapons hurt the robot bosses like any soldier, a hundred a hit.
TEST_F(BossWaveTest, ThePlayersCannonWearsARobotBossDown) {
  StartQuiet(Level("GreenRobot"));
  PlayerController& pc = *gc().currentPlayerController;
  Vec3 at = pc.transform().position() + pc.transform().forward() * 15.0f;
  GameObject& boss =
      engine.Instantiate(content::BossRobotPrefab(0), at, Identity(), &spawner().spawnModel->TargetParent->transform());
  Patrol& p = *boss.GetComponent<Patrol>();
  const int health = p.health;
  Frames(2);
  WeaponLauncher& cannon = *pc.Weapons[0];
  for (int i = 0; i < 5; i++) {
    // The target is set again before each shot, and the half second after it gives the round time
    // to arrive before the next.
    cannon.target = Ref<GameObject>(&boss);
    cannon.Shoot();
    Seconds(0.5);
  }
  // Five hits at 100 each. The exact figure also catches a round that misses or counts twice.
  EXPECT_EQ(p.health, health - 500);
}

// A helicopter hovering at its range over a robot: the cannon's rounds reach it.
TEST_F(BossWaveTest, ThePlayersCannonReachesAHoveringHelicopter) {
  StartQuiet(Level("Helicopter"));
  PlayerController& pc = *gc().currentPlayerController;
  Vec3 at = pc.transform().position() + pc.transform().forward() * 40.0f;
  GameObject& heli =
      engine.Instantiate(content::HelicopterPrefab(), at, Identity(), &spawner().spawnModel->TargetParent->transform());
  HealthPool& pool = *heli.GetComponent<HealthPool>();
  // Gives the helicopter time to take up its hover. Its hit points are read only afterwards, so
  // the comparison covers just the four shots.
  Seconds(6.0);
  const int hp = pool.hitPoints;
  WeaponLauncher& cannon = *pc.Weapons[0];
  for (int i = 0; i < 4; i++) {
    cannon.target = Ref<GameObject>(&heli);
    cannon.Shoot();
    Seconds(0.5);
  }
  EXPECT_LT(pool.hitPoints, hp);
}

// The wave's letterbox: both ribbons slide onto the screen and off again.
TEST_F(BossWaveTest, TheWaveLetterboxesTheScreenUntilTheHudComesBack) {
  StartQuiet(Level("Tank"));
  RectTransform& top = *engine.Find("CutsceneUI/TopRibbon")->GetComponent<RectTransform>();
  RectTransform& bottom = *engine.Find("CutsceneUI/BottomRibbon")->GetComponent<RectTransform>();
  // The resting offsets lie off screen. Sliding in flips the sign of each, so the expected shown
  // position is the negated offset.
  const float topOff = top.anchoredPosition().y, bottomOff = bottom.anchoredPosition().y;
  wave().SpawnBossEnemies();
  Seconds(1.0);
  EXPECT_NEAR(top.anchoredPosition().y, -topOff, 1e-3f);
  EXPECT_NEAR(bottom.anchoredPosition().y, -bottomOff, 1e-3f);
  // At 12.5 s the cutscene state, which ends at 11.5 s, is over and the ribbons have had a second
  // to slide out.
  Seconds(11.5);
  EXPECT_NEAR(top.anchoredPosition().y, topOff, 1e-3f);
  EXPECT_NEAR(bottom.anchoredPosition().y, bottomOff, 1e-3f);
}

}  // namespace
}  // namespace mech::test

namespace mech::test {
namespace {

// The robot boss as the deciding kill from afar: the bullet view is watched for the boss's own
// death duration, set by its entrance, before the level-won sequence (the robot form: at once).
TEST_F(BossWaveTest, AFarDecidingBossKillPlaysTheBulletViewForTheBossesDeathDuration) {
  // With two targets the first kill leaves one, and reaching that last target brings the boss wave
  // without a call from the test.
  StartQuiet(Level("GreenRobot", 2));
  // Must be set before the entrance runs, because the entrance hands this value to the level's
  // end.
  EnemyBoss::Instance()->bosses[0].currentBigBossDeathDuration = 5.5f;
  GameObject& first = engine.Instantiate(content::SoldierPrefab(true), {0.0f, 0.0f, -40.0f}, Identity());
  first.GetComponent<Patrol>()->OnHit(first.transform().position());
  ASSERT_TRUE(gc().phase.onLastTarget());
  Seconds(9.0);
  GameObject* bossObject = engine.Find("Enemies/GreenRobotBoss");
  ASSERT_NE(bossObject, nullptr);
  EXPECT_FLOAT_EQ(levelEnd().currentBigBossDeathDuration, 5.5f);
  Patrol& boss = *bossObject->GetComponent<Patrol>();
  // Moved 25 units from the player to make the kill a far one, and put at ground height.
  Vec3 at = gc().currentPlayerController->transform().position() + Vec3(25.0f, 0.0f, 0.0f);
  at.y = 0.0f;
  boss.transform().SetPosition(at);
  // Leaves exactly one hit of 100, so the next OnHit is the deciding kill.
  boss.health = 100;
  boss.OnHit(at);
  ASSERT_TRUE(gc().phase.finished());
  ASSERT_TRUE(levelEnd().currentLastBulletCamera);
  EXPECT_EQ(levelEnd().currentLastBulletCamera->name(), "BulletCam");
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
  // The level is finished but not yet ended while the bullet view plays. The 5.5 s are real
  // seconds: at a time scale of 0.1 only about 0.55 s of game time pass.
  double complete = SecondsUntil([&] { return gc().phase.ended(); }, 10.0);
  EXPECT_NEAR(complete, 5.5, 0.05);
}

}  // namespace
}  // namespace mech::test
