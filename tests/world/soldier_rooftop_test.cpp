#include "platform/nav/navigation_world.h"
#include "soldier_fixture.h"

namespace mech::test {
namespace {

// The arena's building stands at (40, 0, 40), 12 wide and 10 high; its roof is an island of the
// walkable surface.
constexpr Vec3 kRoof{40.0f, 10.0f, 40.0f};

class SoldierRooftopTest : public SoldierFixture {
 protected:
  Patrol& RoofSoldier(bool grounded, float range) {
    Patrol& s = Spawn(true, kRoof, range);
    s.isGrounded = grounded;
    return s;
  }
  static bool OnTheRoof(const Vec3& p) {
    return p.y > kRoof.y - 0.5f && std::abs(p.x - kRoof.x) < 6.0f && std::abs(p.z - kRoof.z) < 6.0f;
  }
  int ChangesOver(Patrol& s, double seconds) {
    int changes = 0;
    Patrol::State last = s.state;
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); i++) {
      HeldFrames(1);
      changes += s.state != last;
      last = s.state;
    }
    return changes;
  }
};

TEST_F(SoldierRooftopTest, TheRoofHasNoCompletePathToTheStreet) {
  StartQuiet();
  NavMeshPath path;
  NavMesh::CalculatePath(kRoof, {10.0f, 0.0f, 10.0f}, path);
  EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
  NavMesh::CalculatePath({-10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 10.0f}, path);
  EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
}

TEST_F(SoldierRooftopTest, ARoofSoldierWithoutAWayDownHoldsItsPostWhileAGroundedOneKeepsChasing) {
  StartQuiet();
  HoldPlayerAt({10.0f, 0.0f, 10.0f});  // about 44 units away, beyond the range of 20
  Patrol& roof = RoofSoldier(false, 20.0f);
  HeldSeconds(0.5);
  const Vec3 post = roof.transform().position();
  ASSERT_TRUE(OnTheRoof(post)) << post.x << " " << post.y << " " << post.z;
  EXPECT_EQ(roof.state, Patrol::State::Attack);
  EXPECT_EQ(ChangesOver(roof, 4.0), 0) << "no back and forth with the chase";
  EXPECT_LT(glm::distance(roof.transform().position(), post), 0.3f);
  EXPECT_EQ(GunOf(roof)->fireCount(), 0) << "out of range: it waits";

  // A soldier that believes it stands on the ground chases: with a short range it runs to the
  // roof's edge nearest the player and no further.
  Patrol& grounded = RoofSoldier(true, 3.0f);
  HeldSeconds(4.0);
  EXPECT_EQ(grounded.state, Patrol::State::Chase);
  EXPECT_TRUE(OnTheRoof(grounded.transform().position())) << "the surface ends at the roof's edge";
  EXPECT_LT(glm::distance(grounded.transform().position(), playerSpot), glm::distance(kRoof, playerSpot) - 3.0f)
      << "it heads for the player as far as the roof lets it";
}

TEST_F(SoldierRooftopTest, ABuildingSoldierShootsFromItsRoofWithinItsLongRange) {
  StartQuiet();
  HoldPlayerAt({-70.0f, 0.0f, -70.0f});  // about 156 units away
  Patrol& s = RoofSoldier(false, 125.0f);
  HeldSeconds(1.0);
  const Vec3 post = s.transform().position();
  EXPECT_EQ(s.state, Patrol::State::Attack);
  EXPECT_EQ(ChangesOver(s, 2.0), 0);
  EXPECT_EQ(GunOf(s)->fireCount(), 0);
  HoldPlayerAt({0.0f, 0.0f, 0.0f});  // about 57 away: well within 125
  HeldSeconds(2.0);
  EXPECT_EQ(s.state, Patrol::State::Attack);
  EXPECT_GT(GunOf(s)->fireCount(), 0);
  EXPECT_LT(glm::distance(s.transform().position(), post), 0.3f);
  EXPECT_TRUE(OnTheRoof(s.transform().position()));
}

}  // namespace
}  // namespace mech::test
