#include "platform/backend/sdl/fill_fan.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mech::gl {
namespace {

constexpr float kPi = 3.14159265f;

// Area of the fan's triangles around the rectangle's centre.
float FanArea(const std::vector<Vec2>& fan, Vec2 c) {
  float area = 0.0f;
  for (size_t i = 0; i + 1 < fan.size(); i++) {
    Vec2 a = fan[i] - c, b = fan[i + 1] - c;
    area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
  }
  return area;
}

TEST(FillFanTest, QuarterSweepsFromAnEdgeCoverTheirShareOfTheButton) {
  struct Case {
    UiRect rect;
    float start, fill;
    bool clockwise;
  };
  const UiRect square{{0, 0}, {100, 100}}, wide{{10, 20}, {210, 100}};
  const Case cases[] = {
      {square, -kPi / 2, 0.25f, true}, {square, -kPi / 2, 0.5f, true}, {square, -kPi / 2, 0.75f, true},
      {square, 0.0f, 0.25f, false},    {wide, -kPi / 2, 0.25f, true},  {wide, kPi / 2, 0.75f, false},
      {wide, kPi, 0.5f, true},         {square, -kPi / 2, 1.0f, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "from " << k.start << " fill " << k.fill << (k.clockwise ? " cw" : " ccw"));
    float sweep = k.fill * 2 * kPi * (k.clockwise ? -1.0f : 1.0f);
    std::vector<Vec2> fan = FillFan(k.rect, k.start, sweep, false);
    Vec2 size = k.rect.size();
    EXPECT_NEAR(FanArea(fan, k.rect.center()) / (size.x * size.y), k.fill, 1e-4);
    for (Vec2 p : fan) {  // every point on the rectangle's edge
      bool onX = std::abs(p.x - k.rect.min.x) < 1e-3f || std::abs(p.x - k.rect.max.x) < 1e-3f;
      bool onY = std::abs(p.y - k.rect.min.y) < 1e-3f || std::abs(p.y - k.rect.max.y) < 1e-3f;
      EXPECT_TRUE(onX || onY) << p.x << "," << p.y;
    }
  }
}

TEST(FillFanTest, ASmallFillFromTheBottomStaysOnTheBottomEdgeOnTheClockwiseSide) {
  // Clockwise from the bottom centre (y up) goes towards the left: the first eighth of a square is
  // the triangle from the bottom centre to the bottom-left corner.
  std::vector<Vec2> fan = FillFan({{0, 0}, {100, 100}}, -kPi / 2, -2 * kPi * 0.125f, false);
  ASSERT_GE(fan.size(), 2u);
  EXPECT_NEAR(fan.front().x, 50.0f, 1e-3);
  EXPECT_NEAR(fan.back().x, 0.0f, 1e-3);
  for (Vec2 p : fan) EXPECT_NEAR(p.y, 0.0f, 1e-3);
}

}  // namespace
}  // namespace mech::gl
