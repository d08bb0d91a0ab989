// The robot's grab and chain grab, played frame by frame in the quiet arena.
#include "gameplay/level_targets.h"
#include "platform/kits/weapons/weapon_launcher.h"
#include "platform/physics/physics.h"
#include "platform/ui/canvas_group.h"
#include "world/street_fixture.h"

namespace mech::test {
namespace {

// Puts the robot at the origin of a quiet street, so a target's coordinates give its distance
// directly. Targets are set by hand through weapon 0, whose automatic lock is off; otherwise it
// could replace the target a test has chosen. The accessors fetch the current player and its
// buttons anew on each call.
class GrabTest : public StreetFixture {
 protected:
  void SetUp() override {
    StreetFixture::SetUp();
    StartQuiet();
    HoldPlayerAt({0.0f, 0.0f, 0.0f});
    pc().Weapons[0]->lockOn = false;  // the tests lock what they want
  }
  PlayerController& pc() { return *gc().currentPlayerController; }
  GameObject& grabButton() { return *pc().GrabButton; }
  GameObject& chainButton() { return *pc().GrabEnemyButton; }
  float hudAlpha() { return gc().gameplayModel->gameplayUI->alpha; }
  int kills() { return gc().Part<LevelTargets>().currentTargetAchieved; }
  // A car parked where the test wants it: no lane, no probe.
  TrafficAI& ParkedCar(Vec3 at) {
    TrafficAI& car = Car(at, 90.0f);
    car.StopAllSequences();
    car.spline->Stop();
    return car;
  }
  // Passing null clears the lock.
  void Lock(GameObject* target) { pc().Weapons[0]->target = Ref<GameObject>(target); }
};

TEST_F(GrabTest, OfTwoCarsInReachTheLaterInTheQueryIsTakenAndKeptOutOfReach) {
  // Both cars stand inside the radius of 8 used for the query below: this one at about 4.24 from
  // the robot, the other at about 6.40.
  TrafficAI& nearCar = ParkedCar({3.0f, 0.0f, 3.0f});
  TrafficAI& farCar = ParkedCar({-5.0f, 0.0f, 4.0f});
  // The grab removes the taken car's own behaviour: after it, reach the car through its object.
  Ref<GameObject> farObject(&farCar.gameObject());
  HeldFrames(4);
  // The query lists nearer colliders first, so the farther car comes later and wins.
  std::vector<Collider*> found = Physics::OverlapSphere(pc().GrabDetectionCenter->position(), 8.0f);
  auto at = [&](TrafficAI& car) {
    return std::find(found.begin(), found.end(), car.GetComponent<Collider>()) - found.begin();
  };
  // Checks the premise of the test: if the query order changed, it stops here and not at the less
  // telling candidate check.
  ASSERT_LT(at(nearCar), at(farCar));
  EXPECT_EQ(pc().grabbedCandidate(), &farCar.gameObject());
  EXPECT_TRUE(grabButton().activeSelf());
  // Driving out of reach does not make the robot forget it.
  farCar.transform().SetPosition({60.0f, 0.0f, 60.0f});
  // Both cars go more than 80 units away, so the candidate can only have been kept from before,
  // not found again.
  nearCar.transform().SetPosition({-60.0f, 0.0f, 60.0f});
  HeldFrames(4);
  EXPECT_EQ(pc().grabbedCandidate(), &farCar.gameObject());
  EXPECT_TRUE(grabButton().activeSelf());
  Tap("O");
  HeldSeconds(0.3);
  ASSERT_TRUE(farObject);
  // The taken car is shrunk to half size and held at GrabTransform; the near car keeps its full
  // scale.
  EXPECT_NEAR(farObject->transform().localScale().x, 0.5f, 1e-3f);
  EXPECT_NEAR(nearCar.transform().localScale().x, 1.0f, 1e-6f);
  EXPECT_LT(glm::distance(farObject->transform().position(), pc().GrabTransform->position()), 0.05f);
}

// Follows one grab along its timeline, with most checks placed just before and just after a moment
// that matters. The coins, for example, are unchanged at 1.35 s and 10 higher at 1.6 s, which
// brackets the payment at 1.5 s.
TEST_F(GrabTest, AGrabPaysAfterOneAndAHalfSecondsThrowsTheCarAndEndsAtFive) {
  TrafficAI& car = ParkedCar({0.0f, 0.0f, 5.0f});
  Ref<GameObject> carRef(&car.gameObject());
  HeldFrames(4);
  ASSERT_TRUE(pc().grabbedCandidate());
  int coins = Coins();
  Tap("O");
  EXPECT_TRUE(pc().powerPunching());
  EXPECT_FALSE(grabButton().activeSelf());
  EXPECT_FALSE(carRef->GetComponent<TrafficAI>() && carRef->GetComponent<TrafficAI>()->isActiveAndEnabled())
      << "the car's own behaviour is gone";
  HeldSeconds(0.3);
  EXPECT_LT(hudAlpha(), 0.01f) << "the HUD is away";
  HeldSeconds(0.2);  // the move ends at 0.25 s, the throw comes 0.15 s later
  auto* body = carRef->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  // The dot product takes only the part of the velocity along the robot's forward direction, so a
  // sideways or upward throw would not pass.
  EXPECT_GT(glm::dot(body->velocity(), pc().transform().forward()), 20.0f) << "hurled forward";
  EXPECT_GT(body->velocity().y, 0.0f);
  HeldSeconds(0.85);  // 1.35 s
  EXPECT_EQ(Coins(), coins);
  HeldSeconds(0.25);  // 1.6 s
  EXPECT_EQ(Coins(), coins + 10);
  HeldSeconds(0.6);  // 2.2 s
  EXPECT_GT(hudAlpha(), 0.99f) << "the HUD is back after two seconds";
  HeldSeconds(2.6);  // 4.8 s
  EXPECT_TRUE(carRef);
  EXPECT_TRUE(pc().powerPunching());
  // Now 5.2 s after the key, past the five-second end: the car is destroyed, so its reference
  // tests false, and the robot is free to grab again.
  HeldSeconds(0.4);
  EXPECT_FALSE(carRef);
  EXPECT_FALSE(pc().powerPunching());
  EXPECT_EQ(pc().grabbedCandidate(), nullptr);
  EXPECT_FALSE(grabButton().activeSelf()) << "nothing left in reach";
}

// Covers two ways for the key to find nothing to grab: no car was ever in reach, and the
// remembered car was wrecked between being seen and the key press.
TEST_F(GrabTest, AGrabWithNoCarSeenOrAWreckedOneDoesNothing) {
  HeldFrames(4);
  EXPECT_FALSE(grabButton().activeSelf());
  Tap("O");
  EXPECT_FALSE(pc().powerPunching());
  EXPECT_GT(hudAlpha(), 0.99f);
  TrafficAI& car = ParkedCar({0.0f, 0.0f, 5.0f});
  HeldFrames(4);
  ASSERT_EQ(pc().grabbedCandidate(), &car.gameObject());
  GameObject& shell = engine.CreateObject("Shell");
  shell.SetTag("Bullet");
  car.GetComponent<TrafficCarDestroy>()->HitBy(shell, "Shell");
  int coins = Coins();
  Tap("O");
  EXPECT_FALSE(pc().powerPunching());
  // A grab pays after 1.5 s, so waiting 1.6 s leaves time for a second payment to show up if the
  // wreck were grabbed after all.
  HeldSeconds(1.6);
  EXPECT_EQ(Coins(), coins + 10) << "the wreck pays once; the grab of a wreck pays nothing more";
}

// The first row meets every condition for the button; each later row fails at least one. The two
// distances put the limit of reach somewhere between 10 and 16.
TEST_F(GrabTest, TheChainButtonShowsOnlyForAChainableSoldierLockedWithinReach) {
  struct Case {
    const char* what;
    float distance;
    bool soldier, chainable, locked, shown;
  } cases[] = {
      {"a soldier at 10", 10.0f, true, true, true, true},
      {"a soldier at 16", 16.0f, true, true, true, false},
      {"a soldier who may not be chained", 10.0f, true, false, true, false},
      {"a locked crate", 10.0f, false, false, true, false},
      {"nothing locked", 10.0f, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* target = nullptr;
    if (c.soldier) {
      Patrol& p = Spawn(true, {0.0f, 0.0f, c.distance});
      p.canBeChained = c.chainable;
      target = &p.gameObject();
    } else {
      target = &engine.CreateObject("Crate");
      target->transform().SetPosition({0.0f, 0.0f, c.distance});
    }
    // In the unlocked row the soldier still stands within reach, so only the missing lock can keep
    // the button hidden.
    Lock(c.locked ? target : nullptr);
    HeldFrames(1);
    EXPECT_EQ(chainButton().activeSelf(), c.shown);
    if (c.shown) {
      Vec3 aim = pc().Chain->transform().forward();
      Vec3 want = glm::normalize(target->transform().position() + Vec3(0, 2, 0) - pc().Chain->transform().position());
      // A dot product of 0.999 between unit vectors allows an error of about 2.6 degrees.
      EXPECT_GT(glm::dot(aim, want), 0.999f) << "the chain points at the soldier's chest";
    }
    // Removed at once so that this row's target is gone before the next row places its own.
    engine.DestroyImmediate(target);
  }
}

// Times in the comments count from the key press. The chain leaves at 0.5 s, the soldier arrives
// at 1.35 s and is thrown at 1.7 s, is hidden at 5 s and counts as a kill at 6.5 s. The waits add
// up, so changing one moves every check after it.
TEST_F(GrabTest, AChainedSoldierIsPulledThrownHiddenAtFiveAndCountedAtSixAndAHalf) {
  Patrol& soldier = Spawn(false, {0.0f, 0.0f, 10.0f});
  Ref<GameObject> victim(&soldier.gameObject());
  Lock(victim.get());
  HeldFrames(1);
  ASSERT_TRUE(chainButton().activeSelf());
  int killsBefore = kills();
  Tap("Z");
  EXPECT_TRUE(pc().chainGrabbing());
  EXPECT_FALSE(chainButton().activeSelf());
  HeldSeconds(0.6);
  EXPECT_TRUE(pc().Chain->activeSelf());
  EXPECT_FALSE(victim->GetComponent<Patrol>() && victim->GetComponent<Patrol>()->isActiveAndEnabled());
  HeldSeconds(0.75);  // 1.35 s: pulled in (0.5 + 0.6 delay + 0.25 tween)
  EXPECT_LT(glm::distance(victim->transform().position(), pc().GrabObjectPosition->position()), 0.3f);
  // Reaches 1.75 s, just after the throw at 1.35 + 0.35 = 1.7 s.
  HeldSeconds(0.4);  // thrown 0.35 s after the pull
  ASSERT_NE(victim->GetComponent<Rigidbody>(), nullptr);
  EXPECT_TRUE(Log::Contains("ANIMATOR"));
  HeldSeconds(2.65);  // 4.4 s
  EXPECT_FALSE(chainButton().activeSelf()) << "the button comes back 4.5 s after the key";
  EXPECT_TRUE(pc().Chain->activeSelf());
  HeldSeconds(0.2);  // 4.6 s
  EXPECT_TRUE(chainButton().activeSelf());
  EXPECT_FALSE(pc().Chain->activeSelf());
  HeldSeconds(0.3);  // 4.9 s
  EXPECT_TRUE(victim->activeSelf());
  EXPECT_TRUE(pc().chainGrabbing());
  HeldSeconds(0.15);  // 5.05 s
  EXPECT_FALSE(victim->activeSelf());
  EXPECT_FALSE(pc().chainGrabbing());
  HeldSeconds(1.35);  // 6.4 s
  EXPECT_EQ(kills(), killsBefore);
  HeldSeconds(0.2);  // 6.6 s
  EXPECT_EQ(kills(), killsBefore + 1);
  // The chain shot comes 0.5 s after the key, so removal is due at 7.5 s.
  HeldSeconds(1.2);  // 7.8 s: removed 7 s of game time after the chain shot
  EXPECT_FALSE(victim);
}

// The chain button stays hidden for a crate, yet the key still works on it. A crate has no Patrol,
// and only a soldier counts as a kill.
TEST_F(GrabTest, ALockedNonSoldierIsPulledAndThrownButNoKillIsReported) {
  GameObject& crate = engine.CreateObject("Crate");
  crate.transform().SetPosition({0.0f, 0.0f, 9.0f});
  crate.AddComponent<BoxCollider>(Vec3(1.0f));
  Ref<GameObject> victim(&crate);
  Lock(&crate);
  int killsBefore = kills();
  Tap("Z");
  ASSERT_TRUE(pc().chainGrabbing()) << "the key starts the chain at any locked target";
  HeldSeconds(1.35);
  EXPECT_LT(glm::distance(victim->transform().position(), pc().GrabObjectPosition->position()), 0.3f);
  HeldSeconds(0.4);
  EXPECT_NE(victim->GetComponent<Rigidbody>(), nullptr) << "thrown with a body of its own";
  // Brings the total to 7.25 s, beyond the 6.5 s at which a soldier would have been counted.
  HeldSeconds(5.5);
  EXPECT_EQ(kills(), killsBefore);
}

TEST_F(GrabTest, ATargetGoneBeforeTheChainFliesDoesNotFreezeTheChainDisplay) {
  Patrol& first = Spawn(true, {0.0f, 0.0f, 10.0f});
  Lock(&first.gameObject());
  Tap("Z");
  // The target vanishes after the key is pressed but before the chain leaves half a second later.
  engine.DestroyImmediate(&first.gameObject());
  HeldSeconds(0.6);
  EXPECT_TRUE(pc().Chain->activeSelf()) << "the chain still flies";
  HeldSeconds(4.3);  // 4.9 s
  EXPECT_TRUE(pc().chainGrabbing());
  // Now 5.1 s: the chain left at 0.5 s and the state clears 4.5 s after that, at 5.0 s.
  HeldSeconds(0.2);
  EXPECT_FALSE(pc().chainGrabbing()) << "cleared 4.5 s after the chain, as when it pulls";
  Patrol& second = Spawn(true, {0.0f, 0.0f, 10.0f});
  Lock(&second.gameObject());
  HeldFrames(1);
  EXPECT_TRUE(chainButton().activeSelf()) << "the display follows the next lock at once";
}

TEST_F(GrabTest, DuringABossWaveTheChainKeyDoesNothing) {
  Patrol& soldier = Spawn(true, {0.0f, 0.0f, 10.0f});
  Lock(&soldier.gameObject());
  // A boss that is not yet dead is what marks the boss wave here.
  gc().Part<LevelTargets>().bossEnemyDead = false;
  Tap("Z");
  EXPECT_FALSE(pc().chainGrabbing());
  // Waits past the half second before a chain would leave, so a delayed pull would be noticed too.
  HeldSeconds(0.6);
  EXPECT_TRUE(soldier.isActiveAndEnabled());
}

}  // namespace
}  // namespace mech::test
