// The vehicles of the boss waves and the two effect components: how each one chases, when it
// fires, how high the helicopter flies, the police car's one policeman, and the radius kill.
#include "content/scene/boss_content.h"
#include "menu/cutscene_ui.h"
#include "platform/kits/controllers/flight_ai.h"
#include "platform/kits/weapons/health_pool.h"
#include "platform/kits/weapons/weapon_launcher.h"
#include "soldier_fixture.h"
#include "world/enemy_death_in_radius.h"
#include "world/helicopter.h"
#include "world/police_car.h"
#include "world/tank.h"

namespace mech::test {
namespace {

constexpr const char* kCarAndJet =
    R"({"levelObjective": "x", "targetCount": 20, "maximumEnemiesAtATime": 2, "players": ["Car", "Flying"]})";

class VehicleTest : public SoldierFixture {
 protected:
  GameObject& Place(const Prefab& prefab, Vec3 at) {
    return engine.Instantiate(prefab, at, Identity(), &spawner().spawnModel->TargetParent->transform());
  }
  int AliveSoldiers() {
    int n = 0;
    for (Patrol* p : engine.FindObjectsOfType<Patrol>()) n += !p->isDead();
    return n;
  }
};

TEST_F(VehicleTest, ATankFiresOnlyWhileItStandsWithItsLauncherHiddenOnTheMove) {
  StartQuiet();
  vitals().currentHealth = 1000000;
  Tank& tank = *Place(content::TankPrefab(), {0.0f, 0.0f, 60.0f}).GetComponent<Tank>();
  WeaponLauncher& gun = *tank.weaponLauncher;
  int movingFrames = 0, standingFrames = 0;
  for (int f = 0; f < 60 * 20; f++) {
    const int shots = gun.shotsFired();
    const bool moving = glm::length(tank.agent()->velocity()) > 0.0f;  // as the tank sees it this frame
    HeldFrames(1);
    if (moving) {
      movingFrames++;
      EXPECT_FALSE(gun.gameObject().activeSelf()) << "frame " << f;
      EXPECT_EQ(gun.shotsFired(), shots) << "a moving tank fired at frame " << f;
    } else {
      standingFrames++;
      EXPECT_TRUE(gun.gameObject().activeSelf()) << "frame " << f;
    }
  }
  EXPECT_GT(movingFrames, 60) << "the tank never drove";
  EXPECT_GT(standingFrames, 60) << "the tank never stopped at its range";
  EXPECT_GT(gun.shotsFired(), 0) << "a standing tank never fired";
  EXPECT_LT(glm::distance(tank.transform().position(), playerSpot), 30.0f);
  // Its turret follows the player while the hull sits as it parked.
  Vec3 aim = tank.turretTransform->forward();
  Vec3 want = glm::normalize(Vec3(playerSpot.x, 0.0f, playerSpot.z) -
                             Vec3(tank.transform().position().x, 0.0f, tank.transform().position().z));
  EXPECT_GT(glm::dot(glm::normalize(Vec3(aim.x, 0.0f, aim.z)), want), 0.99f);
}

TEST_F(VehicleTest, AHelicopterFliesLowOverTheCarAndHighOnceThePlayerIsTheJet) {
  StartQuiet(kCarAndJet);
  ASSERT_EQ(gc().currentPlayerType, PlayerType::Car);
  Helicopter& heli = *Place(content::HelicopterPrefab(), {30.0f, 0.0f, 30.0f}).GetComponent<Helicopter>();
  EXPECT_FLOAT_EQ(heli.groundOffset, 6.0f);
  HeldFrames(30);
  EXPECT_NEAR(heli.transform().position().y, 6.0f, 1e-3f);
  gc().currentPlayerType = PlayerType::Flying;
  HeldFrames(1);
  EXPECT_FLOAT_EQ(heli.groundOffset, 32.0f);
  EXPECT_NEAR(heli.transform().position().y, 32.0f, 1e-3f);
  HeldFrames(30);
  EXPECT_NEAR(heli.transform().position().y, 32.0f, 1e-3f) << "the agent pulled it back down";
  gc().currentPlayerType = PlayerType::Car;
  HeldFrames(1);
  EXPECT_NEAR(heli.transform().position().y, 6.0f, 1e-3f);
}

// The helicopter asks for soldiers every frame; one request runs at a time and the spawner's cap
// on enemies alive holds with the helicopter counted among them.
TEST_F(VehicleTest, AHelicopterKeepsSoldiersComingWithinTheSpawnersCap) {
  StartQuiet(R"({"levelObjective": "x", "isEndless": true, "targetCount": 1, "maximumEnemiesAtATime": 3,
                 "players": ["Robot"]})");
  vitals().currentHealth = 1000000;
  Place(content::HelicopterPrefab(), {40.0f, 0.0f, -40.0f});
  spawner().currentInstancedEnemies++;  // as its wave counts it
  Helicopter& heli = *engine.FindObjectOfType<Helicopter>();
  const size_t sequencesBefore = engine.sequences().count();
  int most = 0;
  for (int f = 0; f < 60 * 40; f++) {
    HeldFrames(1);
    EXPECT_LE(spawner().currentInstancedEnemies, spawner().maxEnemyAtATime) << "frame " << f;
    EXPECT_LE(engine.sequences().count(), sequencesBefore + 1) << "frame " << f;
    most = std::max(most, AliveSoldiers());
  }
  EXPECT_TRUE(heli.spawnRequestPending());
  EXPECT_EQ(most, 2) << "the helicopter's requests brought soldiers up to the cap";
}

TEST_F(VehicleTest, APoliceCarDropsExactlyOnePolicemanWhenItFirstStandsStill) {
  StartQuiet();
  vitals().currentHealth = 1000000;
  PoliceCar& car = *Place(content::PoliceCarPrefab(), {0.0f, 0.0f, 50.0f}).GetComponent<PoliceCar>();
  const int created = spawner().instancedCount;
  bool droveFirst = false;
  int dropFrame = -1;
  for (int f = 0; f < 60 * 15; f++) {
    bool moving = glm::length(car.agent()->velocity()) > 0.0f;
    droveFirst = droveFirst || moving;
    HeldFrames(1);
    if (dropFrame < 0 && car.policeManInstanced()) {
      dropFrame = f;
      EXPECT_FALSE(moving) << "dropped while still driving";
    }
  }
  ASSERT_GE(dropFrame, 0) << "no policeman";
  EXPECT_TRUE(droveFirst) << "dropped at the spawn point before driving";
  int policemen = 0;
  engine.ForEachObject([&](GameObject& go) { policemen += go.name() == "Policeman"; }, false);
  EXPECT_EQ(policemen, 1);
  ASSERT_TRUE(car.policeManInstance);
  EXPECT_LT(glm::distance(car.policeManInstance->transform().position(), car.policeManSpawnTransform->position()),
            3.0f);
  EXPECT_EQ(spawner().instancedCount, created + 1);
  // Parked: it goes nowhere after the drop, however far the player goes.
  Vec3 parked = car.transform().position();
  HoldPlayerAt({-50.0f, 0.0f, -50.0f});
  HeldSeconds(3.0);
  EXPECT_LT(glm::distance(car.transform().position(), parked), 0.01f);
}

TEST_F(VehicleTest, VehiclesStandStillOnceThePlayerIsDead) {
  StartQuiet();
  Tank& tank = *Place(content::TankPrefab(), {0.0f, 0.0f, 60.0f}).GetComponent<Tank>();
  HeldFrames(2);
  gc().phase.Enter(LevelPhase::PlayerDown);
  const int shots = tank.weaponLauncher->shotsFired();
  HoldPlayerAt({0.0f, 0.0f, 58.0f});  // right in front of it: a live player would be shot at once
  HeldSeconds(3.0);
  EXPECT_EQ(tank.weaponLauncher->shotsFired(), shots);
}

// A destroyed vehicle is a kill: its pool reports the death, then the wreck goes.
TEST_F(VehicleTest, ADestroyedVehicleCountsAsAKill) {
  StartQuiet();
  for (const Prefab& prefab : {content::TankPrefab(), content::HelicopterPrefab(), content::PoliceCarPrefab()}) {
    SCOPED_TRACE(prefab.name);
    Ref<GameObject> vehicle(&Place(prefab, {0.0f, 0.0f, 60.0f}));
    HeldFrames(1);
    const int kills = targets().currentTargetAchieved;
    HealthPool& pool = *vehicle->GetComponent<HealthPool>();
    pool.ApplyDamageRecord(DamageRecord{pool.hitPoints, Ref<GameObject>(&player())});
    HeldFrames(1);
    EXPECT_EQ(targets().currentTargetAchieved, kills + 1);
    EXPECT_FALSE(vehicle);
  }
}

TEST_F(VehicleTest, ARadiusKillReportsEachSoldierInsideBeforeItDiesAndSparesTheRest) {
  StartQuiet(R"({"levelObjective": "x", "targetCount": 3, "maximumEnemiesAtATime": 4, "players": ["Robot"]})");
  Ref<Patrol> near(&Spawn(true, {40.0f, 0.0f, 40.0f}));
  Ref<Patrol> edge(&Spawn(false, {43.5f, 0.0f, 40.0f}));
  Ref<Patrol> outside(&Spawn(true, {48.0f, 0.0f, 40.0f}));
  const std::vector<Ref<GameObject>> edgeBlasts = edge->BoomEffects;
  auto dead = [](const Ref<Patrol>& p) { return !p || p->isDead(); };
  HeldFrames(2);
  GameObject& blast = engine.CreateObject("Blast");
  blast.SetActive(false);
  blast.transform().SetPosition({40.0f, 0.0f, 40.0f});
  auto& kill = blast.AddComponent<EnemyDeathInRadius>();
  kill.delay = 1.0f;
  kill.radius = 5.0f;
  blast.SetActive(true);
  HeldSeconds(0.9);
  EXPECT_FALSE(dead(near));
  EXPECT_EQ(targets().currentTargetAchieved, 0);
  HeldSeconds(0.2);
  EXPECT_TRUE(dead(near));
  EXPECT_TRUE(dead(edge));
  EXPECT_FALSE(dead(outside));
  EXPECT_EQ(targets().currentTargetAchieved, 2);
  // The order shows in how the second soldier fell: reported first, it died as the kill that left
  // one target for the boss wave, with its body kept up and no blast shown; killed before its
  // report it would have burst like any other kill.
  int blasts = 0;
  for (auto& b : edgeBlasts) blasts += b && b->activeSelf();
  EXPECT_EQ(blasts, 0);
  EXPECT_TRUE(gc().phase.onLastTarget());
}

TEST_F(VehicleTest, EnemyAircraftGoAfterTheFormBeingPlayed) {
  StartQuiet();
  GameObject& plane = engine.CreateObject("EnemyJet");
  plane.transform().SetPosition({80.0f, 30.0f, 0.0f});
  plane.transform().SetRotation(LookRotation({1.0f, 0.0f, 0.0f}));  // flying away from the player
  auto& ai = plane.AddComponent<FlightAI>();
  ai.minAltitude = 5.0f;
  HeldFrames(1);
  ASSERT_TRUE(ai.target);
  EXPECT_EQ(ai.target.get(), &gc().currentPlayerController->transform());
  float start = glm::distance(plane.transform().position(), playerSpot);
  HeldSeconds(8.0);
  EXPECT_LT(glm::distance(plane.transform().position(), playerSpot), start) << "it turned round to the player";
}

}  // namespace
}  // namespace mech::test

namespace mech::test {
namespace {

TEST_F(VehicleTest, AHelicopterHoversAtItsRangeFromThePlayer) {
  StartQuiet();
  vitals().currentHealth = 1000000;
  Helicopter& heli = *Place(content::HelicopterPrefab(), {0.0f, 0.0f, 70.0f}).GetComponent<Helicopter>();
  HeldSeconds(20.0);
  Vec3 at = heli.transform().position();
  float flat = glm::distance(Vec3(at.x, 0.0f, at.z), Vec3(playerSpot.x, 0.0f, playerSpot.z));
  EXPECT_GT(flat, 20.0f);
  EXPECT_LT(flat, 40.0f);
}

}  // namespace
}  // namespace mech::test

namespace mech::test {
namespace {

// While the boss wave's cutscene holds the player still, the vehicles hold their fire.
TEST_F(VehicleTest, VehiclesHoldTheirFireDuringACutscene) {
  StartQuiet();
  vitals().currentHealth = 1000000;
  Tank& tank = *Place(content::TankPrefab(), {0.0f, 0.0f, 20.0f}).GetComponent<Tank>();
  Helicopter& heli = *Place(content::HelicopterPrefab(), {20.0f, 0.0f, 0.0f}).GetComponent<Helicopter>();
  CutsceneUI::Instance()->StartCutscene("");
  HeldSeconds(4.0);
  EXPECT_EQ(tank.weaponLauncher->shotsFired(), 0);
  EXPECT_EQ(heli.weaponLauncher->shotsFired(), 0);
  CutsceneUI::Instance()->EndCutscene();
  HeldSeconds(4.0);
  EXPECT_GT(tank.weaponLauncher->shotsFired(), 0);
  EXPECT_GT(heli.weaponLauncher->shotsFired(), 0);
}

}  // namespace
}  // namespace mech::test
