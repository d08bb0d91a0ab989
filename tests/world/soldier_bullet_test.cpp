/*
 * Strikes objects by calling the bullet's Hit and the prop's OnCollisionEnter directly, so neither
 * aim nor physics timing affects the result. One test compares which health value falls on three
 * player forms and a bare wall; the other makes a crate react once and stay unchanged at the next
 * hit. StartQuiet has to come first, because it builds the level that the soldier and the player's
 * vitals belong to.
 */
#include "platform/kits/controllers/flight_controller.h"
#include "platform/kits/controllers/third_person_controller.h"
#include "platform/kits/weapons/health_pool.h"
#include "platform/physics/physics_types.h"
#include "player/controller_hooks.h"
#include "player/player_health.h"
#include "soldier_fixture.h"
#include "world/hitable.h"
#include "world/on_particle_bullet_collision.h"

namespace mech::test {
namespace {

class SoldierBulletTest : public SoldierFixture {
 protected:
  // Borrows the bullet component from a ranged soldier spawned at a far corner, so the reference
  // lasts no longer than that soldier.
  OnParticleBulletCollision& Bullets() {
    Patrol& s = Spawn(true, {-70.0f, 0.0f, -70.0f});
    return *s.gameObject().GetComponentInChildren<OnParticleBulletCollision>();
  }
};

// A form that has several receivers is hurt once, by the first of them in the damage order.
TEST_F(SoldierBulletTest, APlayerFormIsHurtOnceByItsFirstReceiver) {
  StartQuiet();
  OnParticleBulletCollision& bullets = Bullets();
  const int damage = bullets.damage;
  // With zero damage the hurt receivers and the unhurt ones would look alike, so the test stops
  // here.
  ASSERT_GT(damage, 0);

  GameObject& robot = engine.CreateObject("TestRobot");
  auto& character = robot.AddComponent<ThirdPersonController>();
  auto& robotReceiver = robot.AddComponent<PlayerHealth>();
  controller_hooks::Install(robot);
  GameObject& jet = engine.CreateObject("TestJet");
  HealthPool& pool = *jet.AddComponent<FlightController>().healthPool();
  pool.hitPoints = 300;
  auto& jetReceiver = jet.AddComponent<PlayerHealth>();
  GameObject& car = engine.CreateObject("TestCar");
  auto& carReceiver = car.AddComponent<PlayerHealth>();
  GameObject& wall = engine.CreateObject("TestWall");
  for (GameObject* go : {&robot, &jet, &car, &wall}) go->SetActive(false);  // no controller runs
  GameObject& robotArm = engine.CreateObject("Arm", &robot.transform());

  // Returns the health lost and the children gained by the struck object itself: for the arm,
  // sparks are counted on the arm and not on the robot.
  auto hit = [&](GameObject& target) {
    int before = vitals().currentHealth;
    size_t children = target.transform().children().size();
    bullets.Hit(target);
    return std::pair{before - vitals().currentHealth,
                     static_cast<int>(target.transform().children().size() - children)};
  };
  const float characterHealth = character.currentHealth;
  const int robotHP = robotReceiver.HP, jetHP = jetReceiver.HP, carHP = carReceiver.HP;

  EXPECT_EQ(hit(robotArm), std::pair(damage, 1)) << "through the part's parents, with sparks on the part";
  EXPECT_FLOAT_EQ(character.currentHealth, characterHealth - static_cast<float>(damage));
  EXPECT_EQ(robotReceiver.HP, robotHP);

  EXPECT_EQ(hit(jet), std::pair(damage, 1));
  // The pool comes before PlayerHealth here, so 300 falls by one bullet's damage while HP stays
  // put.
  EXPECT_EQ(pool.hitPoints, 300 - damage);
  EXPECT_EQ(jetReceiver.HP, jetHP);

  EXPECT_EQ(hit(car), std::pair(damage, 1));
  EXPECT_EQ(carReceiver.HP, carHP - damage);

  EXPECT_EQ(hit(wall), std::pair(0, 1)) << "nothing to hurt, but the sparks of the hit";
}

TEST_F(SoldierBulletTest, APropReactsToItsFirstHitOnly) {
  StartQuiet();
  GameObject& crate = engine.CreateObject("Crate");
  auto& body = crate.AddComponent<Rigidbody>();
  body.SetIsKinematic(true);
  auto& prop = crate.AddComponent<Hitable>();
  prop.hitEffect = content::ExplosionPrefab(0.3f);
  Frames(1);
  auto explosions = [&] {
    int n = 0;
    engine.ForEachObject([&](GameObject& go) { n += go.name() == "Explosion"; }, false);
    return n;
  };
  prop.OnCollisionEnter(Collision{});
  ASSERT_TRUE(prop.hitEffectInstance);
  EXPECT_TRUE(prop.hitEffectInstance->activeSelf());
  EXPECT_FALSE(body.isKinematic());
  // The first hit cleared the flag; setting it again by hand makes a second reaction visible, as
  // that would clear it once more.
  body.SetIsKinematic(true);
  prop.OnCollisionEnter(Collision{});
  EXPECT_EQ(explosions(), 1);
  EXPECT_TRUE(body.isKinematic()) << "the second hit changes nothing";
}

}  // namespace
}  // namespace mech::test
