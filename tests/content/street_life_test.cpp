// Street life on the real city plan: every lane stays on the asphalt and out of buildings, every
// walk stays on the pavement, and a full city's worth of cars and people spreads out evenly.
#include "content/scene/street_life.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/city/city_plan.h"
#include "platform/core/runtime.h"
#include "platform/kits/spline/spline_follower.h"
#include "platform/kits/spline/spline_path.h"
#include "world/character_anim_script.h"
#include "world/traffic_ai.h"

namespace mech::content {
namespace {

// Distance on one axis from a point to the closest street centre line. With alongX true it
// compares x, which measures against the streets lying at a fixed x; the same list of centres
// serves both axes.
float DistanceToNearestStreet(const Vec3& p, bool alongX) {
  float best = 1e9f;
  for (int i = 0; i < city::kStreetCount; i++)
    best = std::min(best, std::abs((alongX ? p.x : p.z) - city::StreetCenter(i)));
  return best;
}

// Plans the city with the default seed and fills it with 50 cars and 50 people before each test,
// so the tests measure the paths the scene really uses and not the raw plan.
class StreetLifeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    plan = city::PlanCity(CityOptions{}.seed, true);
    for (const TrafficLane& l : plan.trafficLanes) lanes.push_back(l);
    life = PopulateStreets(engine, lanes, plan.walkLoops, 50, 50);
  }
  void TearDown() override { Log::SetEcho(true); }
  // True if the point lies in a building's footprint, with the margin passed on to that check so
  // callers can ask for clearance: 2.5 for cars, 0.6 for walkers.
  bool InBuilding(const Vec3& p, float margin) const {
    for (const auto& b : plan.buildings)
      if (b.footprint.Contains(p.x, p.z, margin)) return true;
    return false;
  }
  // Declared first and so destroyed last: the handles held in life are released while the engine
  // still exists.
  Engine engine;
  city::CityPlan plan;
  std::vector<TrafficLane> lanes;
  StreetLife life;
};

TEST_F(StreetLifeTest, LanesKeepACarWhollyOnTheAsphaltAllTheWayRound) {
  ASSERT_EQ(life.lanes.size(), plan.trafficLanes.size());
  // The path is the car's centre line, so half a car's width is taken off the half road to keep
  // its sides on the asphalt too.
  const float halfCar = 1.0f;
  for (const auto& lane : life.lanes) {
    for (float d = 0.0f; d < lane->length(); d += 0.5f) {
      Vec3 p = lane->GetPointAtDistance(d);
      // Being on one street is enough, because a car driving along a street is usually far from
      // the centre of any street that crosses it.
      bool onRoad = DistanceToNearestStreet(p, true) <= city::kHalfRoad - halfCar ||
                    DistanceToNearestStreet(p, false) <= city::kHalfRoad - halfCar;
      ASSERT_TRUE(onRoad) << lane->gameObject().name() << " at " << d << ": " << p.x << ", " << p.z;
      ASSERT_FALSE(InBuilding(p, 2.5f)) << lane->gameObject().name() << " at " << d;
    }
  }
}

TEST_F(StreetLifeTest, WalksStayOnThePavementClearOfRoadsAndBuildings) {
  ASSERT_EQ(life.walks.size(), plan.walkLoops.size());
  for (const auto& walk : life.walks) {
    for (float d = 0.0f; d < walk->length(); d += 0.5f) {
      Vec3 p = walk->GetPointAtDistance(d);
      // Unlike the lanes, a walk must pass on both axes: a point clear of the streets one way
      // could still stand in the middle of one running the other way.
      EXPECT_GT(DistanceToNearestStreet(p, true), city::kHalfRoad + 1.0f) << walk->gameObject().name() << " at " << d;
      EXPECT_GT(DistanceToNearestStreet(p, false), city::kHalfRoad + 1.0f) << walk->gameObject().name() << " at " << d;
      ASSERT_FALSE(InBuilding(p, 0.6f)) << walk->gameObject().name() << " at " << d;
    }
  }
}

TEST_F(StreetLifeTest, FiftyCarsAndFiftyPeopleSpreadOutOnTheirPathsAndStandOnTheGround) {
  for (int i = 0; i < 3; i++) engine.Frame(1.0 / 60.0);
  EXPECT_EQ(engine.FindObjectsOfType<TrafficAI>().size(), 50u);
  EXPECT_EQ(engine.FindObjectsOfType<CharacterAnimScript>().size(), 50u);
  // No two cars of a lane start on top of each other.
  auto laneOf = [](const Ref<GameObject>& car) { return car->GetComponent<SplineFollower>()->path.get(); };
  // Only cars following the same path are compared, by the identity of that path, since cars on
  // different lanes may well pass close to each other.
  for (size_t i = 0; i < life.cars.size(); i++)
    for (size_t j = i + 1; j < life.cars.size(); j++)
      if (laneOf(life.cars[i]) == laneOf(life.cars[j]))
        EXPECT_GT(glm::distance(life.cars[i]->transform().position(), life.cars[j]->transform().position()), 12.0f)
            << life.cars[i]->name() << " and " << life.cars[j]->name();
  // The two heights differ because people stand on the raised pavement, 0.07 above the level the
  // cars rest at.
  for (const auto& car : life.cars) EXPECT_NEAR(car->transform().position().y, 0.02f, 1e-3f) << "wheels on the asphalt";
  for (const auto& person : life.civilians)
    EXPECT_NEAR(person->transform().position().y, 0.09f, 1e-3f) << "feet on the pavement";
}

TEST(StreetLifeShare, CornerPointsHugTheCrossing) {
  // A square loop: every corner gets a point either side of it, straight runs stay as they are.
  std::vector<Vec3> square = {{0, 0, 0}, {60, 0, 0}, {60, 0, 60}, {0, 0, 60}};
  // Each of the four corners becomes three points: one 7 units before it, the corner, and one 7
  // units after. The corner at the origin is reached from (0, 0, 60), so it gives (0, 0, 7), (0,
  // 0, 0) and (7, 0, 0).
  std::vector<Vec3> pts = LanePathPoints(square, 7.0f);
  ASSERT_EQ(pts.size(), 12u);
  EXPECT_LT(glm::distance(pts[0], Vec3(0, 0, 7)), 1e-4f);
  EXPECT_LT(glm::distance(pts[1], Vec3(0, 0, 0)), 1e-4f);
  EXPECT_LT(glm::distance(pts[2], Vec3(7, 0, 0)), 1e-4f);
  // The point at x = 30 lies on a straight run and stays single, while the other three are turns
  // and gain two points each, so 4 + 6 makes 10. The turn at the origin counts because the loop
  // closes from the last point back to the first.
  std::vector<Vec3> straight = {{0, 0, 0}, {30, 0, 0}, {60, 0, 0}, {60, 0, 60}};
  EXPECT_EQ(LanePathPoints(straight, 7.0f).size(), 4u + 2u * 3u) << "the point on the straight gains nothing";
}

}  // namespace
}  // namespace mech::content
