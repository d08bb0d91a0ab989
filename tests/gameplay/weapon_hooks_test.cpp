#include "content/scene/effects.h"
#include "gameplay_fixture.h"
#include "platform/kits/weapons/explosive_shell.h"
#include "platform/kits/weapons/projectile_damage.h"
#include "platform/physics/collider.h"
#include "world/patrol.h"

namespace mech::test {
namespace {

constexpr const char* kLevel =
    R"({"levelObjective": "x", "targetCount": 20, "maximumEnemiesAtATime": 1, "players": ["Robot"]})";

// Three soldiers side by side and one shell: the game's hooks let a projectile hurt at most one.
TEST_F(GameplayFixture, AnExplosiveShellAmongThreeSoldiersHitsOnlyOne) {
  Build(OneLevel(kLevel));
  Start();
  vitals().currentHealth = 100000000;
  std::vector<Ref<Patrol>> squad;
  for (float x : {-1.0f, 0.0f, 1.0f}) {
    GameObject& s = engine.Instantiate(content::SoldierPrefab(true), Vec3(x, 0.0f, -40.0f), Identity());
    squad.emplace_back(s.GetComponent<Patrol>());
    squad.back()->health = 100;
  }
  Frames(2);
  GameObject& shell = engine.CreateObject("Shell");
  shell.transform().SetPosition({0.0f, 1.0f, -40.0f});
  auto& damage = shell.AddComponent<ProjectileDamage>();
  damage.damage = 100;
  damage.targetTags = {"Enemy"};
  auto& blast = shell.AddComponent<ExplosiveShell>();
  blast.damageRadius = 6.0f;
  blast.explosionRadius = 8.0f;
  int killsBefore = targets().currentTargetAchieved;
  blast.Explode(shell.transform().position());
  Frames(2);
  int dead = 0;
  // A soldier that died may be gone already: a handle reads null then.
  for (const auto& p : squad) dead += !p || p->isDead();
  EXPECT_EQ(dead, 1);
  EXPECT_EQ(targets().currentTargetAchieved, killsBefore + 1);
}

TEST_F(GameplayFixture, EndlessLevelCallsABossWaveEveryFifteenKills) {
  Build(OneLevel(
      R"({"levelObjective": "x", "targetCount": 1000, "isEndless": true, "maximumEnemiesAtATime": 1, "players": ["Robot"]})"));
  Start();
  // The wave is called at the fifteenth and thirtieth kill and at no other.
  std::vector<int> calledAt;
  for (int kill = 1; kill <= 31; kill++) {
    int before = targets().bossWavesCalled;
    GameObject& s = engine.Instantiate(content::SoldierPrefab(true), Vec3(0.0f, 0.0f, -40.0f), Identity());
    targets().OnEnemyDeath(&s, s.transform().position());
    if (targets().bossWavesCalled != before) {
      calledAt.push_back(kill);
      // The wave's boss is gone before the next multiple (a live one holds the next wave back).
      targets().SetBossEnemy(nullptr);
    }
  }
  EXPECT_EQ(calledAt, (std::vector<int>{15, 30}));
  EXPECT_TRUE(gc().gameplayModel->UIWarningLevelBoss->activeSelf()) << "the wave's banner";
}

}  // namespace
}  // namespace mech::test

namespace mech::test {
namespace {

// The slam kill box reads the jump key every frame, so a press in a frame without a physics step
// still opens it (at 60 frames a second with 50 steps a second, one frame in six has none).
TEST_F(GameplayFixture, SlamKillBoxOpensForAPressInAFrameWithoutAPhysicsStep) {
  Build(OneLevel(R"({"levelObjective": "x", "targetCount": 20, "maximumEnemiesAtATime": 1, "players": ["Robot"]})"));
  Start();
  GameObject& form = gc().currentPlayerController->gameObject();
  int presses = 0, opened = 0;
  for (int attempt = 0; attempt < 6; attempt++) {
    Tap("Space");
    presses++;
    Seconds(1.0);  // 0.7 s later the box is there, for 2 s
    opened += form.GetComponent<BoxCollider>() != nullptr;
    Seconds(2.5);
  }
  EXPECT_EQ(opened, presses);
}

}  // namespace
}  // namespace mech::test
