/*
 * Flies missiles and bullets through a physics world and checks their steering, hits and endings.
 * HomingMissile and BulletProjectile do the moving, while the ProjectileDamage beside them decides
 * what a hit does and when the flight is over. Launch gives a projectile its owner, target and
 * direction; the frames that follow do the rest. A finished shot is destroyed, so tests hold a Ref
 * to it and check that it turns false.
 */
#include "weapons_fixture.h"

namespace mech::test {
namespace {

class ProjectileTest : public KitTest {
 protected:
  HomingMissile& Missile(GameObject* target, float turnRate) {
    GameObject& go = engine.CreateObject("Missile");
    auto& m = go.AddComponent<HomingMissile>();
    m.speed = 20.0f;
    m.turnRate = turnRate;
    // A lifetime of zero sets no time limit, so the missile stays in flight for as long as a test
    // needs it.
    go.AddComponent<ProjectileDamage>().lifetime = 0.0f;
    m.Launch(nullptr, target, kForward);
    return m;
  }
  // Degrees between where the missile points and where the target lies from its present position.
  // It changes as the missile moves, not only as it turns.
  float AngleToTarget(const HomingMissile& m, const GameObject& t) {
    return AngleBetween(m.transform().forward(), t.transform().position() - m.transform().position());
  }
  // Launches from the origin along +Z with a thin sweep of 0.05. Leaving the tags empty lets the
  // shot damage an object whatever its tag.
  BulletProjectile& Shot(GameObject* owner, float speed, const std::vector<std::string>& tags = {}) {
    GameObject& go = engine.CreateObject("Shot");
    auto& b = go.AddComponent<BulletProjectile>();
    b.speed = speed;
    b.sweepRadius = 0.05f;
    auto& d = go.AddComponent<ProjectileDamage>();
    d.damage = 25;
    d.targetTags = tags;
    b.Launch(owner, nullptr, kForward);
    return b;
  }
};

TEST_F(ProjectileTest, HomingMissileTurnsTowardItsTargetAtItsTurnRate) {
  GameObject& target = Tagged("Heli", {40, 0, 40}, "Enemy");
  HomingMissile& m = Missile(&target, 90.0f);
  float start = AngleToTarget(m, target);
  ASSERT_NEAR(start, 45.0f, 0.5f);
  Frames(12);  // 0.2 s: at most 18 degrees of turn
  float after = AngleToTarget(m, target);
  EXPECT_LT(after, start - 10.0f);
  EXPECT_GT(after, start - 25.0f) << "it must not snap round faster than its turn rate";
  // With the first 0.2 seconds this makes 0.8 seconds, enough for 72 degrees of turn against the
  // 45 needed at the start.
  Seconds(0.6f);
  EXPECT_LT(AngleToTarget(m, target), 2.0f);
  EXPECT_GT(m.transform().position().x, 0.5f);
}

TEST_F(ProjectileTest, EndExecutionStopsHomingForGood) {
  GameObject& target = Tagged("Heli", {40, 0, 40}, "Enemy");
  HomingMissile& m = Missile(&target, 90.0f);
  Frames(6);
  // After six frames the missile has turned only about 9 of 45 degrees. The target is still far
  // off its line, so any further steering would visibly bend the path.
  m.endExecution = true;
  Vec3 heading = m.transform().forward();
  Vec3 before = m.transform().position();
  Seconds(1.0f);
  EXPECT_LT(AngleBetween(m.transform().forward(), heading), 0.01f);
  Vec3 travelled = m.transform().position() - before;
  EXPECT_LT(AngleBetween(travelled, heading), 0.01f) << "a missile out of execution flies straight";
  EXPECT_NEAR(glm::length(travelled), 20.0f, 0.5f);
}

TEST_F(ProjectileTest, SteerHookRunsFirstAndCanEndTheFlight) {
  GameObject& target = Tagged("Soldier", {0, 0, 50}, "Enemy");
  HomingMissile& m = Missile(&target, 90.0f);
  Ref<GameObject> missile(&m.gameObject());
  int calls = 0;
  HookTable::Of(engine).Set(HomingMissile::steerHook, [&](HomingMissile& hm) {
    // Ending the flight from inside the hook must stop the hook too: the count stays at three
    // although ten frames run.
    if (++calls == 3) hm.GetComponent<ProjectileDamage>()->Activate();
  });
  Frames(10);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(missile) << "ended flights are removed";
}

TEST_F(ProjectileTest, FastShotDoesNotTunnelThroughAThinWallAndSkipsItsOwner) {
  // The box spans z from -0.5 to 1.5, so the shot starts inside its owner's collider and has to
  // ignore it.
  GameObject& owner = Box("Gunner", {0, 0, 0.5f}, Vec3(2.0f), "Player");
  GameObject& wall = Box("Wall", {0, 0, 20}, {4, 4, 0.1f}, "Enemy");
  auto& log = wall.AddComponent<DamageLog>();
  // A check of end positions alone could step over a wall 0.1 thick, so the whole path of a frame
  // has to be swept.
  BulletProjectile& b = Shot(&owner, 600.0f);  // 10 units per frame, far thicker than the wall
  Ref<GameObject> shot(&b.gameObject());
  Frames(4);
  ASSERT_EQ(log.records.size(), 1u);
  EXPECT_EQ(log.records[0].amount, 25);
  EXPECT_EQ(log.records[0].owner.get(), &owner);
  EXPECT_FALSE(shot);
}

struct HitCase {
  const char* name;
  std::vector<std::string> tags;
  int hookAnswer;  // -1: no hook, 0: hook says "no kit damage", 1: hook says "go on"
  int expectedDamage;
  int expectedHookCalls;
};

class HitRuleTest : public ProjectileTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitRuleTest, HookDecidesOverKitDamageForAllowedTargetsOnly) {
  const HitCase& c = GetParam();
  GameObject& tank = Box("Tank", {0, 0, 10}, Vec3(2.0f), "Enemy");
  auto& log = tank.AddComponent<DamageLog>();
  int calls = 0;
  Collider* seen = nullptr;
  if (c.hookAnswer >= 0)
    HookTable::Of(engine).Set(ProjectileDamage::hitHook, [&](ProjectileDamage&, Collider& col, const Vec3& point) {
      calls++;
      seen = &col;
      // The tank is 2 units deep and centred on z = 10, so its near face, where the shot lands, is
      // at 9.
      EXPECT_NEAR(point.z, 9.0f, 0.2f);
      return c.hookAnswer == 1;
    });
  BulletProjectile& b = Shot(nullptr, 60.0f, c.tags);
  Ref<GameObject> shot(&b.gameObject());
  Seconds(0.5f);
  EXPECT_EQ(log.total(), c.expectedDamage);
  EXPECT_EQ(calls, c.expectedHookCalls);
  if (calls) EXPECT_EQ(seen, tank.GetComponent<Collider>());
  EXPECT_FALSE(shot) << "any solid hit ends the flight";
}

// In the last row the hook would allow damage, but the tag is refused first, so the hook is not
// called. The shot ends on the tank even so.
INSTANTIATE_TEST_SUITE_P(Cases, HitRuleTest,
                         ::testing::Values(HitCase{"NoHook", {"Enemy"}, -1, 25, 0},
                                           HitCase{"HookTakesOver", {"Enemy"}, 0, 0, 1},
                                           HitCase{"HookLetsKitDamage", {"Enemy"}, 1, 25, 1},
                                           HitCase{"TagNotAllowed", {"Building"}, 1, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectileTest, TimedActivationEndsTheFlightAndArmDelayLetsShotsPassEarly) {
  GameObject& near = Box("Near", {0, 0, 3}, {4, 4, 0.2f}, "Enemy");
  auto& nearLog = near.AddComponent<DamageLog>();
  // Shot has already launched when the fields below are set. They still take effect because no
  // frame has run yet.
  BulletProjectile& b = Shot(nullptr, 60.0f);
  auto* d = b.GetComponent<ProjectileDamage>();
  d->armDelay = 0.1f;  // still disarmed when it crosses the near wall (at 0.05 s)
  d->lifetime = 0.5f;  // and it ends in the air at 0.5 s, 30 units out
  d->impactEffect = Prefab{"Puff", [](GameObject&) {}};
  Ref<GameObject> shot(&b.gameObject());
  Seconds(0.4f);
  EXPECT_TRUE(shot);
  EXPECT_TRUE(nearLog.records.empty());
  Seconds(0.2f);
  EXPECT_FALSE(shot);
  GameObject* puff = engine.Find("**/Puff");
  ASSERT_NE(puff, nullptr);
  // The shot covers one unit per frame, so the tolerance allows for the flight ending a frame
  // early or late.
  EXPECT_NEAR(puff->transform().position().z, 30.0f, 1.5f);
}

}  // namespace
}  // namespace mech::test
