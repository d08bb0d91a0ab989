/*
 * Sets off explosive shells among crates and checks who is hurt, who is pushed and what an
 * explosion hook can change. Two tests put a shell at the origin and call ActivateAt there, so
 * distances follow directly from the crate positions; the last one lets a flying shell meet a
 * wall. Results are read from the DamageLog records, the Rigidbody velocities and a HealthPool.
 * Damage and push use separate radii, 5 and 8 in the Shell helper, and the crates are placed on
 * either side of those limits.
 */
#include "weapons_fixture.h"

namespace mech::test {
namespace {

class ExplosionTest : public KitTest {
 protected:
  // Gravity is off, so a velocity on a crate comes from the blast and not from falling. The box
  // collider is one unit wide, and DamageLog records the damage messages the crate receives.
  GameObject& Crate(const std::string& name, const Vec3& position) {
    GameObject& go = Box(name, position, Vec3(1.0f), "Enemy");
    go.AddComponent<Rigidbody>().SetUseGravity(false);
    go.AddComponent<DamageLog>();
    return go;
  }
  // Launch runs after the radii and damage are set. An upwardsModifier of zero keeps the push
  // level, which lets the first test compare the full speed with a simple formula.
  ExplosiveShell& Shell(GameObject* owner) {
    GameObject& go = engine.CreateObject("Shell");
    auto& shell = go.AddComponent<ExplosiveShell>();
    shell.explosionRadius = 8.0f;
    shell.damageRadius = 5.0f;
    shell.explosionForce = 10.0f;
    shell.upwardsModifier = 0.0f;
    auto& d = go.AddComponent<ProjectileDamage>();
    d.damage = 30;
    d.Launch(owner);
    return shell;
  }
};

TEST_F(ExplosionTest, DamageRadiusHurtsOncePerObjectAndExplosionRadiusPushes) {
  GameObject& inner = Crate("Inner", {3, 0, 0});
  // A second collider on a child: still one receiver, hurt once.
  GameObject& turret = engine.CreateObject("Turret", &inner.transform());
  turret.transform().SetLocalPosition({0, 1, 0});
  turret.AddComponent<BoxCollider>(Vec3(0.5f));
  // The box spans z from -7 to -6, so even its nearest face lies beyond the damage radius of 5 but
  // inside the explosion radius of 8.
  GameObject& middle = Crate("Middle", {0, 0, -6.5f});
  GameObject& outer = Crate("Outer", {-12, 0, 0});
  GameObject& owner = Crate("Owner", {0, 0, 2});

  ExplosiveShell& shell = Shell(&owner);
  // Keeps the shell after it goes off, so explosionCount can still be read from it.
  shell.GetComponent<ProjectileDamage>()->removeOnActivate = false;
  shell.GetComponent<ProjectileDamage>()->ActivateAt(Vec3(0.0f));

  EXPECT_EQ(shell.explosionCount(), 1);
  auto records = [](GameObject& g) { return g.GetComponent<DamageLog>()->records; };
  ASSERT_EQ(records(inner).size(), 1u);
  EXPECT_EQ(records(inner)[0].amount, 30);
  EXPECT_EQ(records(inner)[0].owner.get(), &owner);
  EXPECT_TRUE(records(middle).empty()) << "inside the push, outside the damage";
  EXPECT_TRUE(records(outer).empty());
  EXPECT_TRUE(records(owner).empty()) << "the owner is never hurt by its own blast";

  Vec3 vInner = inner.GetComponent<Rigidbody>()->velocity();
  Vec3 vMiddle = middle.GetComponent<Rigidbody>()->velocity();
  EXPECT_GT(vInner.x, 0.5f);
  EXPECT_LT(vMiddle.z, -0.1f);
  EXPECT_EQ(outer.GetComponent<Rigidbody>()->velocity(), Vec3(0.0f));
  // One push per body, however many of its colliders are inside.
  EXPECT_NEAR(glm::length(vInner), 10.0f * (1.0f - 3.0f / 8.0f), 0.05f);
}

TEST_F(ExplosionTest, HookSeesTheCollidersInRadiusAndCanTakeOverDamage) {
  GameObject& inner = Crate("Inner", {2, 0, 0});
  GameObject& outer = Crate("Outer", {20, 0, 0});
  std::vector<std::string> seen;
  HookTable::Of(engine).Set(ExplosiveShell::explosionHook, [&](ExplosionEvent& e) {
    for (Collider* c : e.colliders) seen.push_back(c->name());
    EXPECT_FLOAT_EQ(e.radius, 8.0f);
    // Clearing the flag stops the kit's damage only. The push is still applied, as the velocity
    // check on the inner crate shows.
    e.damage = false;
  });
  ExplosiveShell& shell = Shell(nullptr);
  shell.GetComponent<ProjectileDamage>()->ActivateAt(Vec3(0.0f));
  EXPECT_EQ(seen, std::vector<std::string>{"Inner"});
  EXPECT_TRUE(inner.GetComponent<DamageLog>()->records.empty());
  EXPECT_GT(inner.GetComponent<Rigidbody>()->velocity().x, 0.0f) << "the push still happens";
  EXPECT_EQ(outer.GetComponent<Rigidbody>()->velocity(), Vec3(0.0f));
}

TEST_F(ExplosionTest, ShellExplodesWhereItHitsAndHealthPoolsInRadiusLoseHitPoints) {
  // The wall's near face is at z = 14.5, and the tank fills x from 1 to 3 and z from 12 to 14. The
  // shell flies along x = 0, misses the tank by one unit and goes off at the wall, well within 4
  // units of the tank. One hit leaves 100 - 40 = 60.
  Box("Wall", {0, 0, 15}, {10, 10, 1});
  GameObject& tank = Box("Tank", {2, 0, 13}, Vec3(2.0f), "Enemy");
  auto& pool = tank.AddComponent<HealthPool>(100);
  GameObject& go = engine.CreateObject("Shell");
  auto& mover = go.AddComponent<BulletProjectile>();
  mover.speed = 100.0f;
  auto& shell = go.AddComponent<ExplosiveShell>();
  shell.damageRadius = 4.0f;
  auto& d = go.AddComponent<ProjectileDamage>();
  d.damage = 40;
  d.targetTags = {"Enemy"};
  mover.Launch(nullptr, nullptr, kForward);
  Frames(20);
  EXPECT_EQ(pool.hitPoints, 60) << "the blast at the wall reaches the tank beside it, once";
}

}  // namespace
}  // namespace mech::test
