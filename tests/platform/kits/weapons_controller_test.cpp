/*
 * Checks how a controller chooses among the launchers below it, and which camera decides where an
 * unguided shot goes. Launchers are built as children of the jet, each with lock-on switched off
 * and the same round to fire. They must exist before the controller is added, since that is when
 * it finds them.
 */
#include "platform/render/camera.h"
#include "weapons_fixture.h"

namespace mech::test {
namespace {

class WeaponControllerTest : public KitTest {
 protected:
  Prefab round{"Round", [](GameObject& g) {
                 g.AddComponent<BulletProjectile>();
                 g.AddComponent<ProjectileDamage>();
               }};
  GameObject& jet = engine.CreateObject("Jet");
  WeaponLauncher& Launcher(const std::string& name) {
    auto& l = engine.CreateObject(name, &jet.transform()).AddComponent<WeaponLauncher>();
    l.lockOn = false;
    l.projectile = round;
    return l;
  }
};

TEST_F(WeaponControllerTest, SwitchWrapsAndLaunchFiresOnlyTheChosenLauncher) {
  WeaponLauncher& gun = Launcher("Gun");
  WeaponLauncher& rockets = Launcher("Rockets");
  WeaponLauncher& bombs = Launcher("Bombs");
  auto& wc = jet.AddComponent<WeaponController>();  // finds the three launchers below it
  ASSERT_EQ(wc.weaponCount(), 3);
  EXPECT_EQ(wc.SwitchWeapon(), 1);
  EXPECT_EQ(wc.SwitchWeapon(), 2);
  EXPECT_EQ(wc.SwitchWeapon(), 0) << "wraps after the last";
  wc.SwitchWeapon();
  EXPECT_TRUE(wc.LaunchCurrentWeapon());
  // The weights keep the launchers apart in one number: a single shot from the gun would read 1
  // and one from the bombs 100, so 10 means one rocket.
  EXPECT_EQ(gun.shotsFired() + rockets.shotsFired() * 10 + bombs.shotsFired() * 100, 10);
  EXPECT_FALSE(wc.LaunchWeapon(3));
  EXPECT_FALSE(wc.LaunchWeapon(-1));
}

TEST_F(WeaponControllerTest, WithoutATargetShotsGoWhereTheGamesCameraLooks) {
  GameObject& camGo = engine.CreateObject("FormCamera");
  camGo.transform().SetPosition({0, 5, -10});
  auto& cam = camGo.AddComponent<Camera>();
  Box("Wall", {0, 5, 30}, {40, 40, 1});
  WeaponLauncher& gun = Launcher("Gun");
  gun.transform().SetPosition({2, 0, 0});  // off the camera's centre line
  HookTable::Of(engine).Set(WeaponLauncher::cameraHook, [&](WeaponLauncher&) { return &cam; });
  GameObject* shot = nullptr;
  gun.onFire.push_back([&](WeaponLauncher&, GameObject& p) { shot = &p; });
  Frames(1);
  EXPECT_EQ(gun.currentCamera.get(), &cam);
  ASSERT_TRUE(gun.Shoot());
  ASSERT_NE(shot, nullptr);
  // The camera's centre line meets the wall's front face at z = 29.5. From the gun that point is
  // about 10 degrees off straight ahead, so a shot merely parallel to the view would fail the
  // half-degree limit.
  Vec3 wanted = Vec3(0, 5, 29.5f) - Vec3(2, 0, 0);
  EXPECT_LT(AngleBetween(shot->GetComponent<Projectile>()->velocity(), wanted), 0.5f);

  // A launcher with a camera of its own ignores the hook.
  GameObject& ownGo = engine.CreateObject("TurretCamera");
  auto& own = ownGo.AddComponent<Camera>();
  gun.camera = &own;
  Frames(1);
  EXPECT_EQ(gun.currentCamera.get(), &own);
}

}  // namespace
}  // namespace mech::test
