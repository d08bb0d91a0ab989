#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

#include "platform/nav/nav_baked_data.h"
#include "platform/nav/nav_scene.h"

namespace mech {
namespace {

using namespace navtest;

class NavBakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    NavigationWorld::ClearMemoryCache();
  }
  Engine engine;
  NavigationWorld& world = engine.System<NavigationWorld>();
};

// Ground with one 10-unit-high building in the middle whose roof is walkable.
TEST_F(NavBakeTest, RooftopIsItsOwnIslandAndPathsToItArePartial) {
  AddGround(engine, 60);
  AddBuilding(engine, Vec3(0, 0, 0), Vec3(10, 10, 10), NavSourceArea::Walkable);
  const NavBakeResult r = world.Bake();
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(Log::Contains("NavMesh baked in"));
  EXPECT_TRUE(Log::Contains(std::to_string(r.triangles) + " triangles, " + std::to_string(r.polygons) + " polygons"));

  const Vec3 street(-20, 0, 0), otherStreet(20, 0, 0), roof(0, 10, 0), roofCorner(3, 10, 3);
  auto roofPoint = world.SamplePosition(roof + Vec3(0, 0.5f, 0), 1.0f);
  ASSERT_TRUE(roofPoint.has_value());
  EXPECT_NEAR(roofPoint->y, 10.0f, 0.3f);

  struct Case {
    const char* name;
    Vec3 from, to;
    NavMeshPathStatus status;
  } cases[] = {
      {"street to street around the building", street, otherStreet, NavMeshPathStatus::Complete},
      {"street to roof", street, roof, NavMeshPathStatus::Partial},
      {"roof to street", roofCorner, street, NavMeshPathStatus::Partial},
      {"across the roof", roof, roofCorner, NavMeshPathStatus::Complete},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath(c.from, c.to, path));
    EXPECT_EQ(path.status, c.status);
    ASSERT_GE(path.corners.size(), 2u);
    // A partial path ends on the start's island, never at the unreachable end.
    const float endY = path.corners.back().y;
    EXPECT_NEAR(endY, c.from.y, 0.5f);
  }

  // The street path goes around the building, not through it.
  NavMeshPath around;
  world.CalculatePath(street, otherStreet, around);
  EXPECT_GT(around.corners.size(), 2u);
  EXPECT_GT(around.Length(), 40.5f);
  for (const Vec3& c : around.corners) EXPECT_FALSE(std::abs(c.x) < 5.0f && std::abs(c.z) < 5.0f);

  // Off the surface altogether: no path.
  NavMeshPath none;
  EXPECT_FALSE(world.CalculatePath(Vec3(500, 0, 500), street, none));
  EXPECT_EQ(none.status, NavMeshPathStatus::Invalid);
}

TEST_F(NavBakeTest, ObstacleBlocksWithoutGivingSurfaceAndStepsWithinClimbConnect) {
  AddGround(engine, 60);
  AddBuilding(engine, Vec3(0, 0, 0), Vec3(10, 10, 10), NavSourceArea::Obstacle);
  // A kerb lower than the climb height joins the street; a ledge above it does not.
  AddBuilding(engine, Vec3(-20, 0, 20), Vec3(8, 0.3f, 8), NavSourceArea::Walkable);
  AddBuilding(engine, Vec3(20, 0, 20), Vec3(8, 1.5f, 8), NavSourceArea::Walkable);
  ASSERT_TRUE(world.Bake().ok);

  EXPECT_FALSE(world.SamplePosition(Vec3(0, 10.2f, 0), 1.0f).has_value());
  NavMeshPath path;
  EXPECT_TRUE(world.CalculatePath(Vec3(-20, 0, -20), Vec3(-20, 0.3f, 20), path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
  EXPECT_TRUE(world.CalculatePath(Vec3(-20, 0, -20), Vec3(20, 1.5f, 20), path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Partial);

  // A ray along the street crossing the obstacle's footprint is stopped by its edge.
  NavMeshHit hit;
  EXPECT_TRUE(world.Raycast(Vec3(-20, 0, 0), Vec3(20, 0, 0), hit));
  EXPECT_NEAR(hit.position.x, -5.5f, 0.4f);  // the wall less the agent radius
  EXPECT_LT(hit.normal.x, -0.9f);
  EXPECT_FALSE(world.Raycast(Vec3(-20, 0, -10), Vec3(20, 0, -10), hit));
  EXPECT_NEAR(hit.distance, 40.0f, 0.01f);
}

NavMeshPath StreetPath(NavigationWorld& world) {
  NavMeshPath p;
  world.CalculatePath(Vec3(-20, 0, 0), Vec3(20, 0, 0), p);
  return p;
}

TEST_F(NavBakeTest, IdenticalLayoutReusesTheCachedSurfaceAndAChangedOneBakesAgain) {
  AddGround(engine, 60);
  NavMeshSource& building = AddBuilding(engine, Vec3(0, 0, 0), Vec3(10, 10, 10), NavSourceArea::Obstacle);
  const NavBakeResult first = world.Bake();
  ASSERT_EQ(first.source, NavBakeSource::Baked);
  const float firstLength = StreetPath(world).Length();

  const NavBakeResult again = world.Bake();
  EXPECT_EQ(again.source, NavBakeSource::MemoryCache);
  EXPECT_EQ(again.layoutHash, first.layoutHash);
  EXPECT_EQ(again.polygons, first.polygons);
  EXPECT_NEAR(StreetPath(world).Length(), firstLength, 1e-4f);

  // A deeper building is a new layout with a longer way around; so are other agent settings.
  building.size = Vec3(10, 10, 30);
  const NavBakeResult wider = world.Bake();
  EXPECT_EQ(wider.source, NavBakeSource::Baked);
  EXPECT_NE(wider.layoutHash, first.layoutHash);
  EXPECT_GT(StreetPath(world).Length(), firstLength + 10.0f);
  NavBakeSettings fat;
  fat.agentRadius = 1.0f;
  EXPECT_EQ(world.Bake(fat).source, NavBakeSource::Baked);
  // A disabled source is not part of the layout.
  building.SetEnabled(false);
  EXPECT_NE(world.Bake().layoutHash, wider.layoutHash);
}

TEST_F(NavBakeTest, DiskCacheSurvivesTheProcessCacheAndRejectsDamagedFiles) {
  std::string pattern = (std::filesystem::temp_directory_path() / "mech-nav-cache-XXXXXX").string();
  const std::filesystem::path dir = mkdtemp(pattern.data());
  world.SetCacheDirectory(dir);
  AddGround(engine, 60);
  AddBuilding(engine, Vec3(0, 0, 0), Vec3(10, 10, 10), NavSourceArea::Walkable);

  const NavBakeResult baked = world.Bake();
  ASSERT_EQ(baked.source, NavBakeSource::Baked);
  const auto file = NavCacheFilePath(dir, baked.layoutHash);
  ASSERT_TRUE(std::filesystem::exists(file));
  const float length = StreetPath(world).Length();

  NavigationWorld::ClearMemoryCache();
  const NavBakeResult loaded = world.Bake();
  EXPECT_EQ(loaded.source, NavBakeSource::DiskCache);
  EXPECT_EQ(loaded.polygons, baked.polygons);
  EXPECT_NEAR(StreetPath(world).Length(), length, 1e-4f);
  NavMeshPath roof;
  world.CalculatePath(Vec3(-20, 0, 0), Vec3(0, 10, 0), roof);
  EXPECT_EQ(roof.status, NavMeshPathStatus::Partial);

  // A damaged file is ignored and the layout is baked (and written) again: cut short, a byte of a
  // tile changed, bytes appended.
  const std::vector<std::pair<const char*, std::function<void()>>> damages{
      {"cut short", [&] { std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2); }},
      {"tile byte flipped",
       [&] {
         std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
         f.seekg(static_cast<std::streamoff>(std::filesystem::file_size(file) / 2));
         char c = 0;
         f.read(&c, 1);
         f.seekp(static_cast<std::streamoff>(std::filesystem::file_size(file) / 2));
         c = static_cast<char>(c ^ 0x10);
         f.write(&c, 1);
       }},
      {"bytes appended", [&] { std::ofstream(file, std::ios::binary | std::ios::app) << "junk"; }},
  };
  for (const auto& [what, damage] : damages) {
    damage();
    NavigationWorld::ClearMemoryCache();
    EXPECT_EQ(world.Bake().source, NavBakeSource::Baked) << what;
    NavigationWorld::ClearMemoryCache();
    EXPECT_EQ(world.Bake().source, NavBakeSource::DiskCache) << what;
  }
  std::filesystem::remove_all(dir);
}

// The same question asked again (every chaser asks for the surface under the player each step)
// answers for the surface installed now, never for the one it was first asked of.
TEST_F(NavBakeTest, RepeatedQueriesAnswerForTheSurfaceInstalledNow) {
  AddGround(engine, 60);
  // Too low to walk under, and its top is no surface.
  NavMeshSource& block = AddBuilding(engine, Vec3(0, 0, 0), Vec3(12, 1, 12), NavSourceArea::Obstacle);
  block.SetEnabled(false);
  ASSERT_TRUE(world.Bake().ok);
  const Vec3 street(-20, 0, 0), spot(0, 0, 0);
  NavMeshPath path;
  for (int ask = 0; ask < 2; ask++) {
    auto open = world.SamplePosition(spot, 1.0f);
    ASSERT_TRUE(open.has_value()) << "ask " << ask;
    EXPECT_NEAR(open->y, 0.0f, 0.3f);
    EXPECT_TRUE(world.CalculatePath(street, spot, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
  }
  // The block now stands on the spot: no surface within reach of it.
  block.SetEnabled(true);
  ASSERT_TRUE(world.Bake().ok);
  EXPECT_FALSE(world.SamplePosition(spot, 1.0f).has_value());
  EXPECT_FALSE(world.CalculatePath(street, spot, path));
  auto street2 = world.SamplePosition(street, 1.0f);
  ASSERT_TRUE(street2.has_value());
  world.Clear();
  EXPECT_FALSE(world.SamplePosition(street, 1.0f).has_value());
  EXPECT_FALSE(world.CalculatePath(street, Vec3(20, 0, 0), path));
}

TEST_F(NavBakeTest, NothingWalkableLeavesNoSurface) {
  AddBuilding(engine, Vec3(0, 0, 0), Vec3(10, 10, 10), NavSourceArea::Obstacle);
  const NavBakeResult r = world.Bake();
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(world.hasNavMesh());
  NavMeshPath p;
  EXPECT_FALSE(world.CalculatePath(Vec3(0), Vec3(1, 0, 1), p));
  EXPECT_FALSE(world.SamplePosition(Vec3(0, 10, 0), 5.0f).has_value());
}

}  // namespace
}  // namespace mech
