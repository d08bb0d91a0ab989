// The bot's car measures the free width across the walkers' path ahead of it: where a gap between
// two things that stand still is too narrow for it, it must not follow the path in.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/physics/physics.h"
#include "player/autoplay_bot.h"

namespace mech {
namespace {

struct Box {
  Vec3 centre, size;
};

struct SqueezeCase {
  const char* name;
  std::vector<Box> boxes;
  std::optional<float> squeezeX;  // where along the path (it runs along x at z = 0) it is too narrow
};

class CarSqueezeTest : public ::testing::TestWithParam<SqueezeCase> {};

TEST_P(CarSqueezeTest, FindsTheFirstGapTooNarrowForTheCar) {
  const SqueezeCase& c = GetParam();
  Engine engine;
  engine.CreateObject("Ground").AddComponent<BoxCollider>(Vec3(200.0f, 1.0f, 200.0f));
  engine.Find("Ground")->transform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
  for (const Box& b : c.boxes) {
    GameObject& go = engine.CreateObject("Box");
    go.transform().SetPosition(b.centre);
    go.AddComponent<BoxCollider>(b.size);
  }
  engine.Frame(1.0 / 60.0);
  // A bend on the way, so that the second stretch is measured too.
  const std::vector<Vec3> path = {Vec3(-20, 0, 6), Vec3(-10, 0, 0), Vec3(30, 0, 0)};
  std::optional<Vec3> at = FirstSqueeze(path);
  if (!c.squeezeX) {
    EXPECT_FALSE(at.has_value()) << c.name << ": a squeeze at x = " << at->x;
    return;
  }
  ASSERT_TRUE(at.has_value()) << c.name;
  EXPECT_NEAR(at->x, *c.squeezeX, 1.6f) << c.name;
  EXPECT_NEAR(at->z, 0.0f, 1e-3f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, CarSqueezeTest,
    ::testing::Values(
        SqueezeCase{"open ground", {}, std::nullopt},
        // A house front half a unit off the path, the road open on the other side.
        SqueezeCase{"along a house", {{Vec3(10, 3, 3.5f), Vec3(30, 6, 6)}}, std::nullopt},
        // An alley between two houses, 2.4 wide, from x = 5 on.
        SqueezeCase{"an alley", {{Vec3(15, 3, 4.2f), Vec3(20, 6, 6)}, {Vec3(15, 3, -4.2f), Vec3(20, 6, 6)}}, 5.0f},
        // The pavement between a house and a kiosk at x = 12: a walker's gap of 1.5.
        SqueezeCase{"a house and a kiosk",
                    {{Vec3(10, 3, 3.5f), Vec3(30, 6, 6)}, {Vec3(12, 1.25f, -2.0f), Vec3(2, 2.5f, 2)}},
                    11.0f},
        // A street 6 wide between two houses: the car fits.
        SqueezeCase{"a wide street",
                    {{Vec3(15, 3, 6.0f), Vec3(20, 6, 6)}, {Vec3(15, 3, -6.0f), Vec3(20, 6, 6)}},
                    std::nullopt}),
    [](const ::testing::TestParamInfo<SqueezeCase>& i) {
      std::string n = i.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

}  // namespace
}  // namespace mech
