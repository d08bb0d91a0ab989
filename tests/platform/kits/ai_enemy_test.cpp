/*
 * Checks an enemy that walks to the object tagged Player, winds up and strikes on a cooldown, both
 * in the open and on a baked navigation surface. A blow travels from AIEnemy to the
 * PlayerDamageBridge on the player, which passes it to a game hook if one is set and otherwise to
 * the player's HealthPool. Hits on the enemy go through Damage, where a hook may refuse them, and
 * death is reported to the onDeath listeners and a death hook. Hooks are kept per engine, so each
 * test starts with its own.
 */
#include "platform/kits/ai/ai_enemy.h"

#include <gtest/gtest.h>

#include "platform/core/binding_json.h"
#include "platform/core/runtime.h"
#include "platform/kits/ai/player_damage_bridge.h"
#include "platform/kits/weapons/health_pool.h"

namespace mech::test {
namespace {

// Puts the player 10 units ahead of an enemy at the origin with round numbers for speed, reach and
// timing, so that the moment of each blow can be worked out by hand. The engine is declared first
// because the members after it are references to objects it creates, and members are initialised
// in order of declaration.
class AIEnemyTest : public ::testing::Test {
 protected:
  Engine engine;
  GameObject& player = engine.CreateObject("Robot");
  GameObject& brute = engine.CreateObject("Brute");
  AIEnemy& enemy = brute.AddComponent<AIEnemy>();

  AIEnemyTest() {
    player.SetTag("Player");
    player.transform().SetPosition({0, 0, 10});
    enemy.moveSpeed = 5.0f;
    enemy.attackRange = 2.0f;
    enemy.attackCooldown = 1.0f;
    enemy.attackWindup = 0.25f;
    enemy.attackDamage = 12.0f;
  }
  void Seconds(float s) {
    // Adding a half before the cast rounds to the nearest frame, so 0.25 s gives 15 frames and a
    // product that falls just short of a whole number does not lose one.
    for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); i++) engine.Frame(1.0 / 60.0);
  }
};

TEST_F(AIEnemyTest, WalksToThePlayerAndStrikesThroughTheBridgeOnItsCooldown) {
  player.AddComponent<PlayerDamageBridge>();
  std::vector<float> blows;
  GameObject* attacker = nullptr;
  // The hook takes the blow in place of the health pool. It writes to locals of this test by
  // reference, so no frame may run once the body has ended.
  HookTable::Of(engine).Set(PlayerDamageBridge::playerDamageHook,
                            [&](PlayerDamageBridge&, float amount, GameObject* from) {
                              blows.push_back(amount);
                              attacker = from;
                            });
  Seconds(1.0f);  // 8 units to walk at 5 per second: not there yet
  EXPECT_TRUE(blows.empty());
  EXPECT_GT(brute.transform().position().z, 4.0f);
  Seconds(1.0f);
  float gap = glm::length(player.transform().position() - brute.transform().position());
  EXPECT_LE(gap, 2.0f);
  EXPECT_GT(gap, 1.0f) << "it stops at reach instead of walking into the player";
  // Arrived at ~1.6 s: blows at ~1.85, ~2.85, ~3.85.
  Seconds(2.0f);
  // Walking takes 8 / 5 = 1.6 s, the windup adds 0.25 s and the cooldown spaces the blows 1 s
  // apart. Four seconds have passed by now, and a fourth blow would come at about 4.85 s.
  ASSERT_EQ(blows.size(), 3u);
  EXPECT_FLOAT_EQ(blows[0], 12.0f);
  EXPECT_EQ(attacker, &brute);
  EXPECT_LT(AngleBetween(brute.transform().forward(), kForward), 1.0f) << "faces its target";
}

TEST_F(AIEnemyTest, WithoutAGameHookTheBridgeHurtsThePlayersHealthPool) {
  // At 1.5 units the player is already within the reach of 2, so there is no walk and the windup
  // starts almost at once.
  player.transform().SetPosition({0, 0, 1.5f});
  player.AddComponent<PlayerDamageBridge>();
  auto& pool = player.AddComponent<HealthPool>(100);
  Seconds(0.5f);
  // Half a second covers the 0.25 s windup but not another cooldown, so one blow of 12 lands: 100
  // - 12 = 88.
  EXPECT_EQ(pool.hitPoints, 88);
  EXPECT_EQ(pool.lastHitter.get(), &brute);
}

TEST_F(AIEnemyTest, DamageCountsCriticalsDiesOnceAndTellsEveryListener) {
  enemy.health = 50.0f;
  int listeners = 0, hooks = 0;
  enemy.onDeath.push_back([&](AIEnemy&) { listeners++; });
  HookTable::Of(engine).Set(AIEnemy::deathHook, [&](AIEnemy& e) {
    hooks++;
    EXPECT_TRUE(e.dead());
  });
  GameObject& jet = engine.CreateObject("Jet");
  enemy.Damage(10.0f, &jet, Vec3(0.0f), false);
  EXPECT_FLOAT_EQ(enemy.health, 40.0f);
  enemy.Damage(15.0f, nullptr, Vec3(0.0f), true);  // doubled
  // 40 - 2 * 15 = 10, which leaves the enemy alive for the next hit of 20 to finish.
  EXPECT_FLOAT_EQ(enemy.health, 10.0f);
  EXPECT_EQ(enemy.lastAttacker(), &jet) << "a hit without an attacker keeps the last one";
  // The automation driver's way in: amount, attacker, ragdoll force, critical.
  enemy.Type().FindOp("Damage")->call(enemy, Json::array({20.0, nullptr, Json::array({0, 0, 100}), false}));
  EXPECT_TRUE(enemy.dead());
  // A hit on a dead enemy must not report the death again, so both counters stay at one.
  enemy.Damage(100.0f, nullptr, Vec3(0.0f), false);
  EXPECT_EQ(listeners, 1);
  EXPECT_EQ(hooks, 1);
}

TEST_F(AIEnemyTest, DamageHookMayRefuseAndADeadEnemyNoLongerFights) {
  player.transform().SetPosition({0, 0, 1.5f});
  auto& bridge = player.AddComponent<PlayerDamageBridge>();
  HookTable::Of(engine).Set(PlayerDamageBridge::playerDamageHook, [](PlayerDamageBridge&, float, GameObject*) {});
  // Returning false refuses the hit, so the critical 500 below takes nothing off.
  HookTable::Of(engine).Set(AIEnemy::damageHook, [](AIEnemy&, AIDamage& d) { return !d.critical; });
  enemy.Damage(500.0f, nullptr, Vec3(0.0f), true);
  EXPECT_FALSE(enemy.dead());
  // Kill ends the enemy even with the refusing hook in place. The player stands within reach for
  // the next two seconds, long enough for a living enemy to strike, so zero hits shows that the
  // attacks stopped.
  enemy.Kill();
  EXPECT_TRUE(enemy.dead());
  Seconds(2.0f);
  EXPECT_EQ(bridge.hitsTaken, 0);
}

}  // namespace
}  // namespace mech::test

#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/nav/navigation_world.h"

namespace mech::test {
namespace {

// The wall covers x -8 to 8 and z -1 to 1 on ground that reaches 20 units to each side, so the way
// from z -10 to z 10 is open only round its ends. The surface is baked before the enemy exists, so
// the agent has something to walk on when it is enabled.
TEST(AIEnemyNavigationTest, WalksAroundAWallOnTheSurfaceInsteadOfThroughIt) {
  Engine engine;
  auto box = [&](const char* name, Vec3 centre, Vec3 size, NavSourceArea area) {
    GameObject& go = engine.CreateObject(name);
    go.transform().SetPosition(centre);
    auto& src = go.AddComponent<NavMeshSource>();
    src.SetBox(Vec3(0.0f), size);
    src.area = area;
  };
  box("Ground", {0, -0.5f, 0}, {40, 1, 40}, NavSourceArea::Walkable);
  box("Wall", {0, 2, 0}, {16, 4, 2}, NavSourceArea::Obstacle);  // across the straight line
  ASSERT_TRUE(engine.System<NavigationWorld>().Bake().ok);

  GameObject& player = engine.CreateObject("Robot");
  player.SetTag("Player");
  player.transform().SetPosition({0, 0, 10});
  auto& bridge = player.AddComponent<PlayerDamageBridge>();
  HookTable::Of(engine).Set(PlayerDamageBridge::playerDamageHook, [](PlayerDamageBridge&, float, GameObject*) {});

  GameObject& brute = engine.CreateObject("Brute");
  // Kept inactive until it has been placed and has both components, so that it does not start at
  // the origin, which lies inside the wall's footprint.
  brute.SetActive(false);
  brute.transform().SetPosition({0, 0, -10});
  auto& agent = brute.AddComponent<NavMeshAgent>();
  agent.speed = 6.0f;
  brute.AddComponent<AIEnemy>().attackRange = 2.0f;
  brute.SetActive(true);

  bool crossedWall = false;
  // Stops at the first blow, which is why exactly one hit is expected, and gives up after 12 s. A
  // path that hugs the wall's corners is about 26 units long, or some 4.4 s at a speed of 6.
  for (int i = 0; i < 60 * 12 && bridge.hitsTaken == 0; i++) {
    engine.Frame(1.0 / 60.0);
    Vec3 p = brute.transform().position();
    // The bounds are the wall's own half sizes, tested every frame so that even a short cut
    // through a corner is caught.
    if (std::abs(p.x) < 8.0f && std::abs(p.z) < 1.0f) crossedWall = true;
  }
  EXPECT_FALSE(crossedWall);
  EXPECT_EQ(bridge.hitsTaken, 1) << "it reached the player round the wall and struck";
}

}  // namespace
}  // namespace mech::test
