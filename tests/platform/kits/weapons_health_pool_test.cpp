/*
 * Checks how a health pool takes damage, dies and comes back, and how hooks bend those rules.
 * Damage arrives as a plain amount, as a DamageRecord, as a message or as a JSON call, and passes
 * the damage hook if one is set. Reaching zero leads to the death hook, and unless that keeps the
 * object, the OnDead message follows. Hooks live in the HookTable of one Engine, so a test sets
 * them before the damage they should affect. A short ammunition test checks the same saturating
 * arithmetic on WeaponLauncher.
 */
#include "platform/core/binding_json.h"
#include "weapons_fixture.h"

namespace mech::test {
namespace {

class HealthPoolTest : public KitTest {
 protected:
  // The vehicle must stay the first member, because the pool, the log and the alive reference
  // below are all built from it.
  GameObject& vehicle = engine.CreateObject("Helicopter");
  HealthPool& pool = vehicle.AddComponent<HealthPool>(50);
  DamageLog& log = vehicle.AddComponent<DamageLog>();  // hears "OnDead"
  // Turns false once the object is gone, which lets a test ask about removal without touching the
  // destroyed vehicle.
  Ref<GameObject> alive{&vehicle};
};

TEST_F(HealthPoolTest, ByAmountSubtractsRefusesNegativesAndDiesOnce) {
  EXPECT_TRUE(pool.ApplyDamage(20));
  EXPECT_EQ(pool.hitPoints, 30);
  EXPECT_FALSE(pool.ApplyDamage(-5));
  EXPECT_EQ(pool.hitPoints, 30);
  // 30 - 45 goes below zero, which counts as dead just as zero does. The vehicle still exists
  // until the frame ends, so the pool and log may be read up to the Frames call.
  EXPECT_TRUE(pool.ApplyDamage(45));
  EXPECT_TRUE(pool.dead());
  EXPECT_EQ(log.deaths, 1);
  EXPECT_FALSE(pool.ApplyDamage(10)) << "a dead pool takes no more damage";
  EXPECT_EQ(log.deaths, 1);
  Frames(1);
  EXPECT_FALSE(alive) << "removed at the end of the frame it died in";
}

TEST_F(HealthPoolTest, ExtremeAmountsSaturateInsteadOfWrapping) {
  // Healing stops at max. In the first row 50 + INT32_MAX would overflow 32 bits, and in the third
  // the same amount has to stop at 100.
  struct Case {
    int32_t start, max;
    bool heal;
    int32_t amount, expected;
  } cases[] = {
      {50, INT32_MAX, true, INT32_MAX, INT32_MAX},
      {INT32_MAX - 1, INT32_MAX, true, 5, INT32_MAX},
      {50, 100, true, INT32_MAX, 100},
  };
  for (const auto& c : cases) {
    pool.ResetHealth();
    pool.hitPoints = c.start;
    pool.maxHitPoints = c.max;
    if (c.heal)
      pool.Heal(c.amount);
    else
      pool.ApplyDamage(c.amount);
    EXPECT_EQ(pool.hitPoints, c.expected) << c.start << (c.heal ? " + " : " - ") << c.amount;
  }
  // A hook may send through damage on a pool already below zero.
  HookTable::Of(engine).Set(HealthPool::damageHook, [](HealthPool&, HealthDamage&) { return true; });
  pool.ResetHealth();
  pool.hitPoints = -100;
  // -100 - INT32_MAX is 99 below INT32_MIN, so the result has to stop at the lowest value. A
  // wrapped result would turn up as a large positive number of hit points.
  pool.ApplyDamage(INT32_MAX);
  EXPECT_EQ(pool.hitPoints, INT32_MIN);
}

TEST(AmmoTest, AddingPastTheLimitStopsAtIt) {
  Engine engine;
  auto& gun = engine.CreateObject("Gun").AddComponent<WeaponLauncher>();
  gun.AddAmmo(INT32_MAX);
  EXPECT_EQ(gun.ammo, INT32_MAX);
  // Three above the minimum less ten would pass the lower limit by seven, so a negative AddAmmo
  // has to saturate as well.
  gun.ammo = INT32_MIN + 3;
  gun.AddAmmo(-10);
  EXPECT_EQ(gun.ammo, INT32_MIN);
}

TEST_F(HealthPoolTest, ByRecordArrivesAsAMessageAndCarriesItsOwnerToTheHook) {
  GameObject& jet = engine.CreateObject("Jet");
  std::vector<HealthDamage> seen;
  HookTable::Of(engine).Set(HealthPool::damageHook, [&](HealthPool& p, HealthDamage& d) {
    seen.push_back(d);
    if (d.byRecord && p.hitPoints < 1) return false;  // a game rule: no damage below 1
    return true;
  });
  vehicle.SendMessage("ApplyDamage", std::any(DamageRecord{15, &jet}));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].byRecord);
  EXPECT_EQ(seen[0].owner.get(), &jet);
  EXPECT_EQ(pool.hitPoints, 35);
  EXPECT_EQ(pool.lastHitter.get(), &jet);
  // The same record from the automation driver, as JSON.
  pool.Type().FindOp("ApplyDamage")->call(pool, Json::array({Json{{"amount", 5}, {"owner", nullptr}}}));
  EXPECT_EQ(pool.hitPoints, 30);
  EXPECT_EQ(pool.lastHitter.get(), &jet) << "an ownerless record keeps the latest hitter";
}

TEST_F(HealthPoolTest, HooksCanChangeTheAmountAndKeepADeadObject) {
  HookTable::Of(engine).Set(HealthPool::damageHook, [](HealthPool&, HealthDamage& d) {
    // The hook gets the damage by reference before it is subtracted: 10 becomes 20 and leaves 30,
    // then the record's 20 becomes 40 and kills the pool.
    d.amount *= 2;
    return true;
  });
  int deathCalls = 0;
  HookTable::Of(engine).Set(HealthPool::deathHook, [&](HealthPool&) {
    deathCalls++;
    return false;  // the game keeps the object and does its own ending
  });
  int listeners = 0;
  pool.onDeath.push_back([&](HealthPool&) { listeners++; });
  pool.ApplyDamage(10);
  EXPECT_EQ(pool.hitPoints, 30);
  pool.ApplyDamageRecord({20, {}});
  EXPECT_TRUE(pool.dead());
  // The damage hook returns true even for a dead pool, so it does not block this hit. The death
  // hook must still have run only once.
  pool.ApplyDamage(100);
  EXPECT_EQ(deathCalls, 1);
  EXPECT_EQ(listeners, 0);
  EXPECT_EQ(log.deaths, 0) << "no OnDead when the hook keeps the object";
  Frames(1);
  EXPECT_TRUE(alive);
}

TEST_F(HealthPoolTest, HitPointsGivenBackFromOutsideReviveThePool) {
  // The object has to survive its first death here, since the same pool is revived and killed
  // again.
  pool.destroyOnDeath = false;  // the jet form: its death belongs to the game
  pool.ApplyDamage(50);
  ASSERT_TRUE(pool.dead());
  EXPECT_FALSE(pool.ApplyDamage(5));
  // Writing the field directly is enough: dead() turns false without a call to ResetHealth, and
  // the next drop to zero counts as a new death.
  pool.hitPoints = 40;  // respawned
  EXPECT_FALSE(pool.dead());
  EXPECT_TRUE(pool.ApplyDamage(5));
  EXPECT_EQ(pool.hitPoints, 35);
  pool.ApplyDamage(35);
  EXPECT_EQ(log.deaths, 2) << "one OnDead per death";
}

TEST_F(HealthPoolTest, DeathEffectIsMadeOnceAtThePool) {
  int built = 0;
  // The build callback runs when the effect is created, so counting its calls shows that the
  // second hit on the dead pool makes no second wreck.
  pool.deathEffect = Prefab{"Wreck", [&](GameObject&) { built++; }};
  vehicle.transform().SetPosition({4, 5, 6});
  pool.ApplyDamage(60);
  pool.ApplyDamage(60);
  EXPECT_EQ(built, 1);
  GameObject* wreck = engine.Find("**/Wreck");
  ASSERT_NE(wreck, nullptr);
  EXPECT_EQ(wreck->transform().position(), Vec3(4, 5, 6));
  EXPECT_EQ(log.deaths, 1);
}

TEST(HealthPoolHooksTest, AGameRuleInstalledInOneEngineDoesNotReachTheNext) {
  {
    Engine first;
    HealthPool& pool = first.CreateObject("Tank").AddComponent<HealthPool>(50);
    HookTable::Of(first).Set(HealthPool::damageHook, [](HealthPool&, HealthDamage&) { return false; });
    EXPECT_FALSE(pool.ApplyDamage(20));
    EXPECT_EQ(pool.hitPoints, 50);
  }
  Engine next;
  HealthPool& pool = next.CreateObject("Tank").AddComponent<HealthPool>(50);
  EXPECT_TRUE(pool.ApplyDamage(20)) << "the kit's own rule again";
  EXPECT_EQ(pool.hitPoints, 30);
}

}  // namespace
}  // namespace mech::test
