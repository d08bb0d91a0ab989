/*
 * Checks how a launcher finds, locks, loses and shoots at targets. The fixture puts a launcher at
 * the origin facing +Z, and the tests place tagged objects around it and run frames. A candidate
 * must stay valid for lockTime before it becomes the target; after that, leaving the cone or being
 * destroyed drops it. A hook can replace the choice, and Shoot then sends projectiles at whatever
 * is locked, limited by fire rate and ammunition.
 */
#include "weapons_fixture.h"

namespace mech::test {
namespace {

class LockOnTest : public KitTest {
 protected:
  // MakeLauncher uses the engine, which is ready by now because base class members are built
  // before those of the derived class.
  WeaponLauncher& launcher = MakeLauncher();

  WeaponLauncher& MakeLauncher() {
    GameObject& jet = engine.CreateObject("Jet");
    jet.SetTag("Player");
    auto& l = jet.AddComponent<WeaponLauncher>();
    l.targetTags = {"Enemy"};
    l.lockRange = 50.0f;
    // Measured from the forward axis to one side, so a target 15 degrees off locks and one 34
    // degrees off does not.
    l.lockAngle = 20.0f;
    l.lockTime = 0.5f;
    return l;
  }
};

// One target placement and whether the launcher should lock it. The name becomes the test's
// suffix, so it must be unique and hold only characters that GoogleTest accepts.
struct ConeCase {
  const char* name;
  Vec3 position;
  const char* tag;
  bool locks;
};

class LockOnConeTest : public LockOnTest, public ::testing::WithParamInterface<ConeCase> {};

TEST_P(LockOnConeTest, LocksOnlyTaggedTargetsInRangeAndCone) {
  const ConeCase& c = GetParam();
  GameObject& t = Tagged("T", c.position, c.tag);
  // Twice the lock time, so a missing target means it was refused and not that the lock was still
  // running.
  Seconds(1.0f);
  EXPECT_EQ(launcher.target.get(), c.locks ? &t : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, LockOnConeTest,
                         ::testing::Values(ConeCase{"AheadInRange", {0, 0, 30}, "Enemy", true},
                                           ConeCase{"SlightlyOffAxis", {8, 0, 30}, "Enemy", true},  // ~15 degrees
                                           ConeCase{"BeyondRange", {0, 0, 60}, "Enemy", false},
                                           ConeCase{"OutsideCone", {20, 0, 30}, "Enemy", false},  // ~34 degrees
                                           ConeCase{"Behind", {0, 0, -30}, "Enemy", false},
                                           ConeCase{"WrongTag", {0, 0, 30}, "Civilian", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LockOnTest, LockTakesLockTimeAndUnlockStartsItOver) {
  GameObject& t = Tagged("Tank", {0, 0, 30}, "Enemy");
  // 0.3 of 0.5 seconds is a progress of about 0.6: there is a candidate, but no target yet.
  Seconds(0.3f);
  EXPECT_FALSE(launcher.target);
  EXPECT_EQ(launcher.candidate(), &t);
  EXPECT_GT(launcher.lockProgress(), 0.4f);
  Seconds(0.3f);
  EXPECT_EQ(launcher.target.get(), &t);

  launcher.Unlock();
  EXPECT_FALSE(launcher.target);
  EXPECT_FLOAT_EQ(launcher.lockProgress(), 0.0f);
  // If the timer resumed, 0.3 seconds before and after the unlock would add up to a lock here.
  // Only the second wait of 0.3 may complete it.
  Seconds(0.3f);
  EXPECT_FALSE(launcher.target) << "the lock timer must start over, not resume";
  Seconds(0.3f);
  EXPECT_EQ(launcher.target.get(), &t);
}

TEST_F(LockOnTest, LockIsDroppedWhenTheTargetLeavesTheConeOrDies) {
  GameObject& a = Tagged("A", {0, 0, 30}, "Enemy");
  Seconds(0.7f);
  ASSERT_EQ(launcher.target.get(), &a);
  // About 83 degrees off the axis but only 40.3 units away, so the cone drops the lock and not the
  // range of 50.
  a.transform().SetPosition({40, 0, 5});
  Frames(1);
  EXPECT_FALSE(launcher.target);

  GameObject& b = Tagged("B", {0, 0, 20}, "Enemy");
  Seconds(0.7f);
  ASSERT_EQ(launcher.target.get(), &b);
  engine.DestroyImmediate(&b);
  Frames(1);
  EXPECT_FALSE(launcher.target);
}

TEST_F(LockOnTest, TargetHookChoosesInsteadOfTheKit) {
  Tagged("Near", {0, 0, 10}, "Enemy");
  GameObject& chosen = Tagged("Chosen", {5, 0, 40}, "Enemy");
  std::vector<std::string> offered;
  // The candidate can be null, hence the check before its name is read. The returned object takes
  // the place of the kit's own pick.
  HookTable::Of(engine).Set(WeaponLauncher::targetHook, [&](WeaponLauncher&, GameObject* candidate) -> GameObject* {
    if (candidate) offered.push_back(candidate->name());
    return &chosen;
  });
  Seconds(0.7f);
  EXPECT_EQ(launcher.target.get(), &chosen);
  ASSERT_FALSE(offered.empty());
  EXPECT_EQ(offered.front(), "Near");  // the kit's own pick is the one most in line
}

TEST_F(LockOnTest, ShotsKeepFireRateAndAmmunitionAndFlyAtTheLockedTarget) {
  // The tank is about 18 degrees to the side, so a shot that merely flew straight ahead would fail
  // the heading check.
  GameObject& t = Tagged("Tank", {10, 0, 30}, "Enemy");
  launcher.lockAngle = 30.0f;
  // Two shots per second means half a second between shots, which is the wait used before the
  // later calls to Shoot.
  launcher.fireRate = 2.0f;
  launcher.infiniteAmmo = false;
  launcher.ammo = 2;
  launcher.projectile = Prefab{"Shell", [](GameObject& g) {
                                 g.AddComponent<BulletProjectile>().speed = 10.0f;
                                 g.AddComponent<ProjectileDamage>();
                               }};
  GameObject* fired = nullptr;
  launcher.onFire.push_back([&](WeaponLauncher&, GameObject& p) { fired = &p; });
  Seconds(0.7f);
  ASSERT_EQ(launcher.target.get(), &t);

  EXPECT_TRUE(launcher.Shoot());
  EXPECT_FALSE(launcher.Shoot()) << "same moment: the fire rate holds it back";
  ASSERT_NE(fired, nullptr);
  Vec3 heading = fired->GetComponent<Projectile>()->velocity();
  // The launcher sits at the origin, so the target's position doubles as the direction to it.
  EXPECT_LT(AngleBetween(heading, t.transform().position()), 0.5f);
  EXPECT_EQ(fired->GetComponent<ProjectileDamage>()->owner.get(), &launcher.gameObject());

  Seconds(0.5f);
  EXPECT_TRUE(launcher.Shoot());
  // The fire interval has passed again, so only the empty magazine can refuse this shot.
  Seconds(0.5f);
  EXPECT_FALSE(launcher.Shoot()) << "out of ammunition";
  EXPECT_EQ(launcher.ammo, 0);
  EXPECT_EQ(launcher.shotsFired(), 2);
}

TEST_F(LockOnTest, AimingDisplayFollowsTheSwitch) {
  GameObject& crosshair = engine.CreateObject("Crosshair");
  launcher.aimingDisplay = &crosshair;
  launcher.ShowAimingDisplay(false);
  EXPECT_FALSE(crosshair.activeSelf());
  launcher.ShowAimingDisplay(true);
  EXPECT_TRUE(crosshair.activeSelf());
  launcher.gameObject().SetActive(false);
  EXPECT_FALSE(crosshair.activeSelf()) << "a launcher that is put away hides its display";
}

}  // namespace
}  // namespace mech::test
