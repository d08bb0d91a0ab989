/*
 * Checks that pooled objects are reused instead of built again, and that Despawn does the right
 * thing for pooled and plain objects. The fixture counts how often its prefab is built, and
 * Counter counts how often a copy is enabled; together they tell a new copy from a reused one. A
 * last test fires a launcher and looks up the pool its rounds went through by prefab name.
 */
#include "weapons_fixture.h"

namespace mech::test {
namespace {

class Counter : public Behaviour {
  MECH_COMPONENT(Counter, Behaviour)
 public:
  Counter() { SetThinks(false); }
  int enables = 0;
  void OnEnable() override { enables++; }
};

class ObjectPoolTest : public KitTest {
 protected:
  // Declaration order matters: the counter must exist before the prefab whose callback raises it,
  // and the prefab before the pool made for it.
  int builds = 0;
  Prefab spark{"Spark", [this](GameObject& g) {
                 builds++;
                 g.AddComponent<Counter>();
               }};
  ObjectPool& pool = engine.System<ObjectPools>().For(spark);
};

TEST_F(ObjectPoolTest, ReleasedCopiesAreReusedAndBusyOnesAreNot) {
  GameObject& a = pool.Get({1, 2, 3}, Identity());
  GameObject& b = pool.Get({0, 0, 0}, Identity());
  EXPECT_NE(&a, &b) << "a copy in use is never handed out twice";
  EXPECT_EQ(a.transform().position(), Vec3(1, 2, 3));
  pool.Release(a);
  EXPECT_FALSE(a.activeSelf());
  GameObject& c = pool.Get({7, 0, 0}, FromEuler({0, 90, 0}));
  EXPECT_EQ(&c, &a);
  EXPECT_TRUE(c.activeSelf());
  EXPECT_EQ(c.transform().position(), Vec3(7, 0, 0));
  // The first Get enabled this copy once and the reuse enables it again, while builds stays at
  // two.
  EXPECT_EQ(c.GetComponent<Counter>()->enables, 2) << "a reused copy is enabled afresh";
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(&engine.System<ObjectPools>().For(spark), &pool) << "one pool per template";
}

TEST_F(ObjectPoolTest, PrewarmedCopiesServeTheFirstGetsAndDestroyedOnesAreForgotten) {
  pool.Prewarm(3);
  EXPECT_EQ(builds, 3);
  EXPECT_EQ(pool.idleCount(), 3u);
  GameObject& a = pool.Get({0, 0, 0}, Identity());
  pool.Get({0, 0, 0}, Identity());
  EXPECT_EQ(builds, 3);
  EXPECT_EQ(pool.idleCount(), 1u);

  // Destroys a copy that is in use. Of three built, one busy and one idle remain, so the next two
  // calls to Get take the idle one and then build a fourth.
  engine.DestroyImmediate(&a);
  EXPECT_EQ(pool.liveCount(), 2u);
  pool.Get({0, 0, 0}, Identity());
  pool.Get({0, 0, 0}, Identity());
  EXPECT_EQ(builds, 4);
}

TEST_F(ObjectPoolTest, DespawnReturnsPooledCopiesAndDestroysOthers) {
  GameObject& pooled = pool.Get({0, 0, 0}, Identity());
  GameObject& plain = engine.CreateObject("Plain");
  Ref<GameObject> plainRef(&plain);
  ObjectPool::Despawn(pooled);
  ObjectPool::Despawn(plain);
  // The plain object is destroyed when the frame ends, while the pooled one is only switched off.
  Frames(1);
  EXPECT_FALSE(plainRef);
  EXPECT_FALSE(pooled.activeSelf());
  // Takes the copy out again, so the delayed hand-back below starts from one that is in use.
  EXPECT_EQ(&pool.Get({0, 0, 0}, Identity()), &pooled);

  // A delayed hand-back waits its game time.
  ObjectPool::Despawn(pooled, 0.5f);
  Seconds(0.3f);
  EXPECT_TRUE(pooled.activeSelf());
  Seconds(0.3f);
  EXPECT_FALSE(pooled.activeSelf());
}

TEST_F(ObjectPoolTest, LauncherShotsComeBackToThePool) {
  GameObject& gun = engine.CreateObject("Gun");
  auto& launcher = gun.AddComponent<WeaponLauncher>();
  launcher.lockOn = false;
  launcher.fireRate = 100.0f;
  launcher.projectile = Prefab{"Round", [](GameObject& g) {
                                 g.AddComponent<BulletProjectile>();
                                 // The round ends after 0.1 seconds, well inside the 0.2 second
                                 // wait between shots. It is therefore back in the pool each time,
                                 // and five shots need one copy.
                                 g.AddComponent<ProjectileDamage>().lifetime = 0.1f;
                               }};
  for (int i = 0; i < 5; i++) {
    ASSERT_TRUE(launcher.Shoot());
    Seconds(0.2f);  // each shot ends before the next
  }
  ObjectPool* rounds = engine.System<ObjectPools>().Find("Round");
  ASSERT_NE(rounds, nullptr);
  EXPECT_EQ(rounds->createdCount(), 1u);
}

}  // namespace
}  // namespace mech::test
