/*
 * Holds the player still near spawned soldiers and lets real frames run, so the soldiers reach
 * Attack and fire by themselves. The tests then read the gun's shot count, the animator's Reload
 * flag, the player's health and the civilian alert event to check burst length, timing and when
 * the alarm is raised. The alert bus is static and outlasts a test, so a listener has to be taken
 * off it at the end.
 */
#include <set>

#include "foundation/event_manager.h"
#include "gameplay/form_transformation.h"
#include "platform/anim/animator.h"
#include "soldier_fixture.h"

namespace mech::test {
namespace {

class AlertCounter : public Behaviour {
  MECH_COMPONENT(AlertCounter, Behaviour)

 public:
  int heard = 0;
  void Heard() { heard++; }
};

class SoldierGunTest : public SoldierFixture {
 protected:
  // The handler must name the same object and method as the subscription, and it goes before the
  // base teardown, while the counter still exists.
  void TearDown() override {
    if (counter) EventManager::onCivilianAlert.Unsubscribe(EventHandler::Of(counter, &AlertCounter::Heard));
    SoldierFixture::TearDown();
  }
  AlertCounter& ListenForAlerts() {
    counter = &engine.CreateObject("Listener").AddComponent<AlertCounter>();
    EventManager::onCivilianAlert.Subscribe(EventHandler::Of(counter, &AlertCounter::Heard));
    return *counter;
  }
  AlertCounter* counter = nullptr;
};

// Shot times are read from the fixed clock: at 60 frames a second and 0.02 s steps there is at
// most one physics step per frame, so the step that fired is the frame's last one.
TEST_F(SoldierGunTest, BurstsAtTheFireRateThenPausesForTheReloadClip) {
  StartQuiet();
  Patrol& soldier = Spawn(true, {8.0f, 0.0f, 0.0f});
  Frames(1);
  auto* gun = GunOf(soldier);
  auto* anim = soldier.GetComponent<Animator>();
  ASSERT_NE(gun, nullptr);
  const int burst = gun->continuousFireCount();
  ASSERT_TRUE(burst == 4 || burst == 5) << burst;
  const float step = Time::fixedDeltaTime(), shotGap = 1.0f / gun->FireRate, reload = gun->reloadSeconds();
  // The pause must outlast the 0.55 s mark below, or Reload could not be seen on before the next
  // shot.
  ASSERT_GT(reload, 1.0f);

  std::vector<float> shots;
  bool reloadBefore = true, reloadAfter = false, reloadClearedByNextShot = false;
  // Two whole bursts and one shot more take in both pauses: nine shots for a burst of 4. Five
  // seconds is the limit if the soldier stops firing.
  for (int f = 0; f < 60 * 5 && shots.size() < static_cast<size_t>(2 * burst + 1); f++) {
    int before = gun->fireCount();
    HeldFrames(1);
    if (gun->fireCount() != before) {
      shots.push_back(Time::fixedTime());
      if (shots.size() == static_cast<size_t>(burst + 1)) reloadClearedByNextShot = !anim->GetBool("Reload");
    }
    if (shots.size() == static_cast<size_t>(burst)) {
      // Looks at the first pause alone. The margin of 0.05 s around 0.5 s covers a frame of 1/60 s
      // and a physics step of 0.02 s.
      float since = Time::unscaledTime() - shots.back();
      if (since < 0.45f && anim->GetBool("Reload")) reloadBefore = false;
      if (since > 0.55f && anim->GetBool("Reload")) reloadAfter = true;
    }
  }
  ASSERT_EQ(shots.size(), static_cast<size_t>(2 * burst + 1)) << "the soldier attacks and fires two bursts";
  EXPECT_EQ(soldier.state, Patrol::State::Attack);
  for (size_t i = 1; i < shots.size(); i++) {
    float gap = shots[i] - shots[i - 1];
    // With a burst of 4, gaps 4 and 8 are reloads. A shot waits for a physics step, so a gap may
    // run up to one step long but not short.
    float wanted = i % static_cast<size_t>(burst) == 0 ? reload : shotGap;
    EXPECT_GT(gap, wanted - 1e-4f) << "shot " << i;
    EXPECT_LT(gap, wanted + step + 1e-4f) << "shot " << i;
  }
  EXPECT_TRUE(reloadBefore) << "Reload turns on only 0.5 s after the burst's last shot";
  EXPECT_TRUE(reloadAfter);
  EXPECT_TRUE(reloadClearedByNextShot);
}

TEST_F(SoldierGunTest, BurstLengthIsFourOrFive) {
  StartQuiet();
  std::set<int> seen;
  std::vector<Patrol*> squad;
  for (int i = 0; i < 16; i++) squad.push_back(&Spawn(true, {-70.0f + 2.0f * static_cast<float>(i), 0.0f, -70.0f}));
  Frames(1);
  for (Patrol* p : squad) seen.insert(GunOf(*p)->continuousFireCount());
  EXPECT_EQ(seen, (std::set<int>{4, 5}));
}

TEST_F(SoldierGunTest, TheFirstShotOfTheLevelAlarmsTheCiviliansOnceAndNotWhileTransformingOrDead) {
  StartQuiet();
  AlertCounter& alerts = ListenForAlerts();
  gc().Part<FormTransformation>().isTransforming = true;
  Patrol& first = Spawn(true, {8.0f, 0.0f, 0.0f});
  HeldSeconds(1.0);
  auto* gun = GunOf(first);
  // Attack shows that the zero shot count comes from the transformation and not from a soldier
  // that is still approaching.
  EXPECT_EQ(first.state, Patrol::State::Attack);
  EXPECT_EQ(gun->fireCount(), 0) << "no shots while the player transforms";
  EXPECT_EQ(alerts.heard, 0);
  EXPECT_FALSE(gc().isCivilianAlert);

  gc().Part<FormTransformation>().isTransforming = false;
  const int health = vitals().currentHealth;
  vitals().currentHealth = 0;
  HeldSeconds(0.5);
  EXPECT_EQ(gun->fireCount(), 0) << "nor at no health";
  EXPECT_EQ(alerts.heard, 0);

  vitals().currentHealth = health;
  HeldSeconds(0.5);
  EXPECT_GT(gun->fireCount(), 0);
  EXPECT_EQ(alerts.heard, 1);
  EXPECT_TRUE(gc().isCivilianAlert);
  Patrol& second = Spawn(true, {0.0f, 0.0f, 8.0f});
  HeldSeconds(2.0);
  EXPECT_GT(GunOf(second)->fireCount(), 0);
  EXPECT_EQ(alerts.heard, 1) << "later shots, of any soldier, stay quiet";
}

TEST_F(SoldierGunTest, BulletsHurtTheFormThroughItsCharacter) {
  StartQuiet();
  Spawn(true, {8.0f, 0.0f, 0.0f});
  const int before = vitals().currentHealth;
  HeldSeconds(3.0);
  EXPECT_LT(vitals().currentHealth, before) << "some bullets of a soldier 8 units away land";
  // Three hits would take 18, with remainder 0. No loss at all would pass too, hence the check
  // before it.
  EXPECT_EQ((before - vitals().currentHealth) % 6, 0) << "in whole bullets";
}

}  // namespace
}  // namespace mech::test
