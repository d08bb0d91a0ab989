#include <gtest/gtest.h>

#include "platform/nav/nav_scene.h"

namespace mech {
namespace {

using namespace navtest;

float PathLength(const NavMeshPath& p) {
  float length = 0.0f;
  for (size_t i = 0; i + 1 < p.corners.size(); i++) length += glm::distance(p.corners[i], p.corners[i + 1]);
  return length;
}

// A wall of two houses across the ground with a walkers' gap between them, 2.5 units wide at z = 0:
// the short way from one side to the other runs through it, the long way round the houses' ends.
class NavVehiclePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    NavigationWorld::ClearMemoryCache();
    AddGround(engine, 60);
    AddBuilding(engine, Vec3(0, 0, -13.125f), Vec3(4, 6, 23.75f), NavSourceArea::Obstacle);
    AddBuilding(engine, Vec3(0, 0, 13.125f), Vec3(4, 6, 23.75f), NavSourceArea::Obstacle);
    ASSERT_TRUE(world.Bake().ok);
  }
  NavMeshPath Walk() {
    NavMeshPath p;
    EXPECT_TRUE(world.CalculatePath(from, to, p));
    return p;
  }
  NavMeshPath Drive() {
    NavMeshPath p;
    EXPECT_TRUE(world.CalculateVehiclePath(from, to, p));
    return p;
  }
  Engine engine;
  NavigationWorld& world = engine.System<NavigationWorld>();
  const Vec3 from{-20, 0, 0}, to{20, 0, 0};
};

TEST_F(NavVehiclePathTest, AGapClosedToVehiclesSendsOnlyTheirPathsRoundIt) {
  EXPECT_LT(PathLength(Drive()), 41.0f) << "nothing closed yet: vehicles take the gap as well";
  ASSERT_TRUE(world.CloseToVehicles(Vec3(0, 0, 0)));
  NavMeshPath drive = Drive();
  EXPECT_EQ(drive.status, NavMeshPathStatus::Complete);
  EXPECT_GT(PathLength(drive), 60.0f) << "round a house's end";
  for (size_t i = 1; i + 1 < drive.corners.size(); i++)
    EXPECT_GT(std::abs(drive.corners[i].z), 24.0f) << "a bend by the gap, at x = " << drive.corners[i].x;
  EXPECT_LT(PathLength(Walk()), 41.0f) << "walkers still go through";
  // Off the surface (inside a house) there is nothing to close.
  EXPECT_FALSE(world.CloseToVehicles(Vec3(0, 3, -13)));
}

TEST_F(NavVehiclePathTest, ABakeOpensTheSurfaceAgain) {
  ASSERT_TRUE(world.CloseToVehicles(Vec3(0, 0, 0)));
  ASSERT_GT(PathLength(Drive()), 60.0f);
  world.Clear();
  ASSERT_TRUE(world.Bake().ok);  // the same layout: the surface kept in memory, as baked
  EXPECT_LT(PathLength(Drive()), 41.0f);
}

}  // namespace
}  // namespace mech
