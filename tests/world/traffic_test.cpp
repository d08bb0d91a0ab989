// Traffic cars: what holds a car, the horn, the wheels and the wreck.
#include <functional>

#include "content/scene/effects.h"
#include "platform/kits/weapons/projectile.h"
#include "platform/physics/rigidbody.h"
#include "world/street_fixture.h"

namespace mech::test {
namespace {

// Checks traffic cars by putting something in a car's forward probe or hitting the car, then
// reading its hold flag, spline, horn and the coin balance. Where the result of one exact probe
// matters, the tests call Probe themselves; elsewhere they let time run and rely on the car's own
// scheduled probes. The setup first holds the player well away from the cars, so a car is held
// only by what its test puts in front of it.
class TrafficTest : public StreetFixture {
 protected:
  void SetUp() override {
    StreetFixture::SetUp();
    StartQuiet();
    HoldPlayerAt({-40.0f, 0.0f, -40.0f});
  }
};

TEST_F(TrafficTest, WhatStandsInTheProbeDecidesWhetherTheCarIsHeld) {
  // place receives the probe's centre and offsets from it. Characters go one unit below; the other
  // car goes three down and one further along z, since subtracting (0, 3, -1) adds 1 to z.
  struct Case {
    const char* what;
    std::function<void(Vec3)> place;
    bool holds;
  } cases[] = {
      {"the player's form", [this](Vec3 at) { HoldPlayerAt(at - Vec3(0, 1, 0)); }, true},
      {"a soldier", [this](Vec3 at) { Spawn(true, at - Vec3(0, 1, 0)); }, true},
      {"a civilian", [this](Vec3 at) { Civilian(at - Vec3(0, 1, 0)); }, true},
      {"another car", [this](Vec3 at) { Car(at - Vec3(0, 3, -1), 90.0f); }, true},
      {"a bare box on the enemy layer",
       [this](Vec3 at) {
         // The crate has the enemy layer but no character or car component, so a probe that judged
         // by layer alone would wrongly hold here.
         GameObject& crate = engine.CreateObject("Crate");
         crate.SetLayer(content::layers::kEnemy);
         crate.transform().SetPosition(at);
         crate.AddComponent<BoxCollider>(Vec3(1.0f));
       },
       false},
      {"a building wall",
       [this](Vec3 at) {
         GameObject& wall = engine.CreateObject("Wall");
         wall.SetLayer(content::layers::kBuildings);
         wall.transform().SetPosition(at);
         wall.AddComponent<BoxCollider>(Vec3(6.0f));
       },
       false},
  };
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrafficAI& car = Car({x, 0.0f, -20.0f});
    x += 20.0f;
    Settle();
    car.Probe();
    ASSERT_FALSE(car.isInTrigger);
    // Counted after the clear probe and before anything is placed, so the one Probe call below
    // must account for the whole difference: 1 if held, 0 if not.
    int hornsBefore = car.hornsSounded();
    c.place(ProbeCentre(car));
    Settle();
    car.Probe();
    EXPECT_EQ(car.isInTrigger, c.holds);
    EXPECT_EQ(car.spline->paused(), c.holds);
    EXPECT_EQ(car.hornsSounded(), hornsBefore + (c.holds ? 1 : 0)) << "the horn sounds at once";
    if (c.holds) {
      car.Probe();
      EXPECT_EQ(car.hornsSounded(), hornsBefore + 2) << "and again at every probe while held";
    }
  }
}

TEST_F(TrafficTest, ACarDrivesOnAndFallsQuietAtTheFirstProbeThatFindsTheWayClear) {
  TrafficAI& car = Car({0.0f, 0.0f, 0.0f});
  Settle();
  CharacterAnimScript& person = Civilian(ProbeCentre(car) - Vec3(0, 1, 0));
  Settle();
  car.Probe();
  ASSERT_TRUE(car.isInTrigger);
  Vec3 heldAt = car.transform().position();
  HeldSeconds(1.0);
  EXPECT_TRUE(car.isInTrigger) << "the probes keep finding the civilian";
  EXPECT_LT(glm::distance(car.transform().position(), heldAt), 1e-3f);
  engine.DestroyImmediate(&person.gameObject());
  HeldSeconds(0.7);  // at least one probe: they come every 0.2-0.6 s
  EXPECT_FALSE(car.isInTrigger);
  EXPECT_FALSE(car.HornSequence) << "the horn stops when the car is released";
  // The release came at most about 0.6 s into the 0.7 s above, so the car has had at least 0.6 s
  // to drive. Passing 3 units then takes an average of about 5 units per second at worst.
  HeldSeconds(0.5);
  EXPECT_GT(glm::distance(car.transform().position(), heldAt), 3.0f);
}

TEST_F(TrafficTest, TwoCarsFacingEachOtherBothStayHeld) {
  TrafficAI& a = Car({0.0f, 0.0f, 0.0f}, 0.0f);
  TrafficAI& b = Car({0.0f, 0.0f, 7.0f}, 180.0f);
  Settle();
  // Both are probed by hand before time runs, so neither drives off first. Three seconds then
  // covers several scheduled probes, each of which must find the other car again.
  a.Probe();
  b.Probe();
  Vec3 bAt = b.transform().position();
  HeldSeconds(3.0);
  EXPECT_TRUE(a.isInTrigger);
  EXPECT_TRUE(b.isInTrigger);
  EXPECT_TRUE(a.spline->paused());
  EXPECT_TRUE(b.spline->paused());
  EXPECT_LT(glm::distance(b.transform().position(), bAt), 1e-3f);
}

TEST_F(TrafficTest, ACarsOwnCollidersNeverHoldIt) {
  TrafficAI& car = Car({0.0f, 0.0f, 0.0f});
  // A roof box reaching forward into the probe, on the traffic layer like the car.
  GameObject& rack = engine.CreateObject("RoofRack", &car.transform());
  rack.SetLayer(content::layers::kTraffic);
  rack.transform().SetLocalPosition({0.0f, TrafficAI::kProbeUp, TrafficAI::kProbeAhead});
  rack.AddComponent<BoxCollider>(Vec3(1.0f));
  Settle();
  // Starting from a held car gives the check its force: a car that was never held would pass even
  // if Probe did nothing.
  car.isInTrigger = true;  // as if an obstruction had just gone
  car.Probe();
  EXPECT_FALSE(car.isInTrigger) << "finding only its own parts clears the hold";
  EXPECT_FALSE(car.spline->paused());
}

TEST_F(TrafficTest, WheelsTurnAQuarterTurnEveryFewStepsOnlyWhileFree) {
  TrafficAI& car = Car({0.0f, 0.0f, 0.0f});
  ASSERT_GE(car.wheels.size(), 4u);
  car.StopAllSequences();  // no probe interferes; the test holds and frees the car itself
  auto angle = [&](size_t i) { return glm::degrees(glm::angle(car.wheels[i]->transform().localRotation())); };
  engine.Frame(0.02);
  float before = angle(0);
  engine.Frame(0.02);
  engine.Frame(0.02);
  // Wheel 0's starting angle serves for all four, so this also requires the wheels to turn
  // together. Two frames of 0.02 s must add exactly two steps.
  for (size_t i = 0; i < 4; i++) EXPECT_NEAR(angle(i), before + 2 * TrafficAI::kWheelDegreesPerStep, 0.5f) << i;
  car.isInTrigger = true;
  float held = angle(0);
  engine.Frame(0.02);
  engine.Frame(0.02);
  EXPECT_NEAR(angle(0), held, 1e-3f);
}

TEST_F(TrafficTest, WhatWrecksACarAndWhatItPays) {
  struct Case {
    const char* tag;
    bool wrecks;
  } cases[] = {{"Bullet", true}, {"Player", true}, {"Enemy", false}, {"Untagged", false}};
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    TrafficAI& car = Car({x, 0.0f, 30.0f});
    x += 10.0f;
    Ref<GameObject> carRef(&car.gameObject());
    GameObject& other = engine.CreateObject("Hitter");
    other.SetTag(c.tag);
    int coins = Coins();
    car.GetComponent<TrafficCarDestroy>()->HitBy(other, "Hitter");
    EXPECT_TRUE(Log::Contains("Hitter"));
    EXPECT_EQ(carRef->activeSelf(), !c.wrecks) << "a wrecked car is gone at once";
    if (!c.wrecks) continue;
    // Looked up by name, so an earlier case's effect must be gone by now. It is: the waits below
    // run 1.1 + 2.0 = 3.1 s of game time, past the effect's three seconds.
    Ref<GameObject> wreck(engine.Find("Explosion"));
    ASSERT_TRUE(wreck) << "the wreck effect where the car was";
    EXPECT_LT(glm::distance(wreck->transform().position(), Vec3(x - 10.0f, 0.0f, 30.0f)), 1e-3f);
    // Frozen game time does not hold the payment back: it is counted in real seconds.
    Time::SetTimeScale(0.0f);
    // Together with the next wait this brackets the payment: nothing after 1.4 real seconds, the
    // full sum by 1.6.
    HeldSeconds(1.4);
    EXPECT_EQ(Coins(), coins);
    HeldSeconds(0.2);
    EXPECT_EQ(Coins(), coins + TrafficCarDestroy::kCoins);
    Time::SetTimeScale(1.0f);
    EXPECT_TRUE(carRef) << "removed only after a second of game time";
    // The 1.6 s spent frozen do not count towards the removal, so the car's one second of game
    // time runs out only within this wait.
    HeldSeconds(1.1);
    EXPECT_FALSE(carRef);
    EXPECT_TRUE(wreck);
    HeldSeconds(2.0);
    EXPECT_FALSE(wreck) << "the effect goes after three seconds";
  }
}

TEST_F(TrafficTest, APlayerShellWrecksACarAndKillsACivilian) {
  TrafficAI& car = Car({0.0f, 0.0f, 20.0f});
  CharacterAnimScript& person = Civilian({8.0f, 0.09f, 20.0f});
  Ref<GameObject> carRef(&car.gameObject()), personRef(&person.gameObject());
  Settle();
  car.spline->Stop();  // a sitting target
  int coins = Coins();
  // The car is shot first because its coins arrive about 1.5 s after the hit; the wait after the
  // second shell gives them time to be paid before the balance is read.
  for (Vec3 target : {Vec3(0, 0.8f, 20), Vec3(8, 1.0f, 20)}) {
    Vec3 from = playerSpot + Vec3(0, 1.2f, 0);
    GameObject& shell = engine.Instantiate(content::ShellPrefab(), from, Identity());
    shell.GetComponent<Projectile>()->Launch(&player(), nullptr, target - from);
    HeldSeconds(1.5);
  }
  // A wreck is switched off at once and destroyed later, so either state counts as wrecked.
  EXPECT_TRUE(!carRef || !carRef->activeSelf());
  EXPECT_EQ(person.hits(), 1);
  EXPECT_EQ(Coins(), coins + TrafficCarDestroy::kCoins + CharacterAnimScript::kCoins);
}

TEST_F(TrafficTest, TheLevelEndSilencesTheHorn) {
  TrafficAI& car = Car({0.0f, 0.0f, 0.0f});
  Settle();
  ASSERT_TRUE(car.audioSource);
  EXPECT_FALSE(car.audioSource->mute);
  EventManager::DoFireGameEndEvent();
  EXPECT_TRUE(car.audioSource->mute);
}

}  // namespace
}  // namespace mech::test
