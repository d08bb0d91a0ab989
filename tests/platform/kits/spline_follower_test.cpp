/*
 * Builds a path from points and lets a follower ride along it, checking the curve's measurements,
 * the pause, stop and play controls, and what happens at an open end. The fixture's road is 20
 * units long and the speed is 4, so one lap takes 5 s. Nothing in the fixture calls Play: the
 * follower sets off by itself with the first frames.
 */
#include "platform/kits/spline/spline_follower.h"

#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/kits/spline/spline_path.h"

namespace mech::test {
namespace {

class SplineTest : public ::testing::Test {
 protected:
  Engine engine;
  GameObject& road = engine.CreateObject("Road");
  SplinePath& path = road.AddComponent<SplinePath>();
  GameObject& car = engine.CreateObject("Car");
  SplineFollower& follower = car.AddComponent<SplineFollower>();

  SplineTest() {
    path.points = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    follower.path = &path;
    follower.speed = 4.0f;
  }
  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; i++) engine.Frame(dt);
  }
};

TEST_F(SplineTest, CurvePassesThroughItsPointsAndMeasuresItsLength) {
  EXPECT_NEAR(path.length(), 20.0f, 1e-3f);
  EXPECT_NEAR(glm::length(path.GetPointAtDistance(10.0f) - Vec3(10, 0, 0)), 0.0f, 1e-3f);
  // A closed square of side 10 through its corners: longer than the square, shorter than its
  // circumscribed circle, and it visits every corner.
  path.points = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
  path.closed = true;
  float len = path.length();
  EXPECT_GT(len, 31.0f);
  EXPECT_LT(len, 44.5f);
  for (const Vec3& corner : path.points)
    EXPECT_LT(glm::length(path.GetPointAtDistance(path.ClosestDistance(corner)) - corner), 0.3f);
  // On a closed path a distance beyond the end wraps round, so one unit past a full lap is the
  // same place as one unit in.
  EXPECT_LT(glm::length(path.GetPointAtDistance(len + 1.0f) - path.GetPointAtDistance(1.0f)), 1e-3f);
  // Moving the path object moves the path.
  road.transform().SetPosition({0, 5, 0});
  EXPECT_NEAR(path.GetPointAtDistance(0.0f).y, 5.0f, 1e-4f);
}

TEST_F(SplineTest, PausedFollowerStandsStillForAsLongAsItTakesAndResumesFromTheSameSpot) {
  Frames(60);  // 1 s at 4 units per second
  EXPECT_NEAR(follower.distance(), 4.0f, 0.1f);
  EXPECT_LT(AngleBetween(car.transform().forward(), kRight), 1.0f) << "follow turns it along the path";
  follower.Pause();
  Vec3 held = car.transform().position();
  float heldDistance = follower.distance();
  // 3000 frames of 0.2 s make 600 s. Any time saved up during the pause would show as a jump after
  // Resume, where half a second may add only 2 units.
  Frames(3000, 0.2);  // ten minutes of game time
  EXPECT_EQ(car.transform().position(), held);
  EXPECT_EQ(follower.state(), SplineFollowState::Paused);
  follower.Resume();
  Frames(30);
  EXPECT_NEAR(follower.distance(), heldDistance + 2.0f, 0.1f);
  EXPECT_NEAR(car.transform().position().x, held.x + 2.0f, 0.1f);
}

TEST_F(SplineTest, StopEndsTheRideUntilPlay) {
  Frames(30);
  follower.Stop();
  float at = follower.distance();
  follower.Resume();  // a stopped follower is not merely paused
  Frames(30);
  EXPECT_EQ(follower.distance(), at);
  follower.Play();
  // Play carries on from where the ride stopped, at about 2 units. Starting over from zero would
  // reach only about 2 again and miss the limit of roughly 3.5.
  Frames(30);
  EXPECT_GT(follower.distance(), at + 1.5f);
}

struct WrapCase {
  const char* name;
  SplineWrap wrap;
  float expectedDistance;  // after 6 s at 4 units/s on a path of 20
  int expectedDirection;
  SplineFollowState expectedState;
};

class SplineWrapTest : public SplineTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(SplineWrapTest, EndOfAnOpenPath) {
  follower.wrap = GetParam().wrap;
  Frames(360);
  EXPECT_NEAR(follower.distance(), GetParam().expectedDistance, 0.15f);
  EXPECT_EQ(follower.direction(), GetParam().expectedDirection);
  EXPECT_EQ(follower.state(), GetParam().expectedState);
}

// Six seconds at speed 4 cover 24 units, 4 more than the path has. Loop starts over and reaches 4,
// PingPong turns back to 20 - 4 = 16 with its direction reversed, and Once stays at 20 and stops.
INSTANTIATE_TEST_SUITE_P(Modes, SplineWrapTest,
                         ::testing::Values(WrapCase{"Loop", SplineWrap::Loop, 4.0f, 1, SplineFollowState::Playing},
                                           WrapCase{"PingPong", SplineWrap::PingPong, 16.0f, -1,
                                                    SplineFollowState::Playing},
                                           WrapCase{"Once", SplineWrap::Once, 20.0f, 1, SplineFollowState::Stopped}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mech::test
