#include "soldier_fixture.h"

namespace mech::test {
namespace {

class SoldierBandTest : public SoldierFixture {
 protected:
  // Counts state changes of `s` over `seconds` with the player pinned.
  int ChangesOver(Patrol& s, double seconds) {
    int changes = 0;
    Patrol::State last = s.state;
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); i++) {
      HeldFrames(1);
      if (s.state != last) changes++;
      last = s.state;
    }
    return changes;
  }
  // Puts the player `gap` units from the soldier along x, at the soldier's height.
  void PlayerAtGap(Patrol& s, float gap) { HoldPlayerAt(s.transform().position() + Vec3(gap, 0.0f, 0.0f)); }
};

TEST_F(SoldierBandTest, ChasesFromAfarAndStopsToShootInsideItsRange) {
  StartQuiet();
  Patrol& s = Spawn(true, {-30.0f, 0.0f, 0.0f}, 12.0f);
  HeldFrames(2);
  EXPECT_EQ(s.state, Patrol::State::Chase);
  HeldSeconds(8.0);
  EXPECT_EQ(s.state, Patrol::State::Attack);
  float d = glm::distance(s.transform().position(), playerSpot);
  EXPECT_LT(d, 12.0f);
  EXPECT_GT(d, 9.0f) << "it stops near its range instead of walking into the player";
  EXPECT_GT(GunOf(s)->fireCount(), 0);
  Vec3 there = s.transform().position();
  HeldSeconds(2.0);
  EXPECT_LT(glm::distance(s.transform().position(), there), 0.3f) << "it holds its ground while it shoots";
}

TEST_F(SoldierBandTest, AnAttackingSoldierKeepsAttackingWithinOneUnitPastItsRange) {
  struct Case {
    float gap;
    Patrol::State after;
  };
  // Range 12: the band is (12, 13]; only beyond it does the soldier give chase again.
  StartQuiet();
  Patrol& s = Spawn(true, {-20.0f, 0.0f, 0.0f}, 12.0f);
  for (Case c : {Case{12.5f, Patrol::State::Attack}, Case{12.98f, Patrol::State::Attack},
                 Case{13.05f, Patrol::State::Chase}, Case{20.0f, Patrol::State::Chase}}) {
    SCOPED_TRACE(c.gap);
    PlayerAtGap(s, 8.0f);
    HeldSeconds(0.5);
    ASSERT_EQ(s.state, Patrol::State::Attack);
    PlayerAtGap(s, c.gap);
    HeldFrames(3);
    EXPECT_EQ(s.state, c.after);
  }
}

TEST_F(SoldierBandTest, NoFlickerAtTheEdgeOfTheBand) {
  StartQuiet();
  Patrol& s = Spawn(true, {-20.0f, 0.0f, 0.0f}, 12.0f);
  PlayerAtGap(s, 8.0f);
  HeldSeconds(0.5);
  ASSERT_EQ(s.state, Patrol::State::Attack);
  PlayerAtGap(s, 12.6f);
  EXPECT_EQ(ChangesOver(s, 3.0), 0);
  EXPECT_EQ(s.state, Patrol::State::Attack);
  // Past the band it chases once, closes in and attacks again: two changes, not a stutter.
  PlayerAtGap(s, 14.0f);
  EXPECT_EQ(ChangesOver(s, 3.0), 2);
  EXPECT_EQ(s.state, Patrol::State::Attack);
}

TEST_F(SoldierBandTest, AMeleeSoldierClosesInAndStandsWithoutHurting) {
  StartQuiet();
  Patrol& s = Spawn(false, {-12.0f, 0.0f, 0.0f});
  const int health = vitals().currentHealth;
  HeldSeconds(6.0);
  EXPECT_EQ(s.state, Patrol::State::Attack);
  EXPECT_LT(glm::distance(s.transform().position(), playerSpot), s.AttackRange);
  EXPECT_EQ(vitals().currentHealth, health);
}

}  // namespace
}  // namespace mech::test
