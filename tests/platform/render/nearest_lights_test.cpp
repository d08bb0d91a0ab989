/*
 * Checks how point lights are narrowed down to the few a draw can take. BeginFrame turns the
 * frame's light list into candidates, dropping those out of view if it is given a clip matrix; For
 * then picks, for one bounding box, the candidates whose reach touches it, nearest the camera
 * first and four at most. Picks refer to candidates by index, so BeginFrame has to come before
 * For, and the tests turn the indices back into positions to compare them.
 */
#include "platform/render/nearest_lights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

namespace mech {
namespace {

Bounds Box(const Vec3& center, const Vec3& half) {
  Bounds b;
  b.center = center;
  b.extents = half;
  b.empty = false;
  return b;
}

// Only the first count entries of the pick are read. They index the candidates of the same
// NearestLights, not the caller's lamp list, so a pick has to be resolved before the next
// BeginFrame.
std::vector<Vec3> Chosen(const NearestLights& n, const NearestLights::Pick& p) {
  std::vector<Vec3> out;
  for (int i = 0; i < p.count; i++) out.push_back(n.candidates()[static_cast<size_t>(p.index[i])].position);
  return out;
}

TEST(NearestLightsTest, AnObjectTakesTheFewLightsThatReachItNearestTheCameraFirst) {
  // A row of lamps along +X, reach 10 each; the camera at the origin.
  std::vector<PointLightData> lamps;
  // Lamps stand at x = 0, 6, 12 up to 42, five units up. The box under lamp 3 starts at x 17.5
  // with its top at y 1, so lamp 2 is about 6.8 away and reaches it, while lamp 1 is 11.5 away
  // along x alone and does not.
  for (int i = 0; i < 8; i++) lamps.push_back({Vec3(i * 6.0f, 5.0f, 0.0f), 10.0f, Vec3(1.0f)});
  NearestLights n;
  n.BeginFrame(lamps, Vec3(0.0f));
  ASSERT_EQ(n.candidates().size(), 8u);
  struct Case {
    const char* name;
    Bounds box;
    std::vector<Vec3> expected;
  } cases[] = {
      {"a box under lamp 3 is reached by lamps 2 to 4",
       Box({18, 0.5f, 0}, {0.5f, 0.5f, 0.5f}),
       {{12, 5, 0}, {18, 5, 0}, {24, 5, 0}}},
      {"far from the row, none", Box({18, 0, 40}, {1, 1, 1}), {}},
      {"the ground under all of them: the four nearest the camera",
       Box({20, -0.1f, 0}, {100, 0.1f, 100}),
       {{0, 5, 0}, {6, 5, 0}, {12, 5, 0}, {18, 5, 0}}},
      {"just out of reach", Box({0, 5, 10.6f}, {0.5f, 0.5f, 0.5f}), {}},
      // A sphere that only touches the box still lights its edge: cutting ground at a lamp's
      // reach relies on the draw on either side agreeing.
      {"a face at exactly the reach", Box({0, 5, 10.5f}, {0.5f, 0.5f, 0.5f}), {{0, 5, 0}}},
      {"a corner at exactly the reach", Box({-6.5f, 5, 8.5f}, {0.5f, 0.5f, 0.5f}), {{0, 5, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The corner case is a 6-8-10 triangle: the box corner nearest lamp 0 is at (-6, 5, 8),
    // exactly 10 away, so the comparison with the reach has to include equality.
    EXPECT_EQ(Chosen(n, n.For(c.box)), c.expected);
  }
}

TEST(NearestLightsTest, ADrawWithFewerSlotsKeepsTheNearestOfTheLightsThatReachIt) {
  std::vector<PointLightData> lamps;
  for (int i = 0; i < 8; i++) lamps.push_back({Vec3(i * 6.0f, 5.0f, 0.0f), 10.0f, Vec3(1.0f)});
  NearestLights n;
  n.BeginFrame(lamps, Vec3(0.0f));
  const Bounds ground = Box({20, -0.1f, 0}, {100, 0.1f, 100});
  const Bounds underLampThree = Box({18, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
  struct Case {
    const char* name;
    Bounds box;
    int limit;
    std::vector<Vec3> expected;
  } cases[] = {
      {"two slots on the ground: the two nearest the camera", ground, 2, {{0, 5, 0}, {6, 5, 0}}},
      {"one slot under lamp 3: the nearest of the three that reach it", underLampThree, 1, {{12, 5, 0}}},
      {"three slots, three lights reach: all of them", underLampThree, 3, {{12, 5, 0}, {18, 5, 0}, {24, 5, 0}}},
      {"no slots: none", ground, 0, {}},
      {"a negative limit: none", ground, -3, {}},
      {"more slots than a draw has: four", ground, 9, {{0, 5, 0}, {6, 5, 0}, {12, 5, 0}, {18, 5, 0}}},
      {"out of every light's reach: none, whatever the slots", Box({18, 0, 40}, {1, 1, 1}), 4, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The limit cuts the list after ordering by distance to the camera, not to the box: with one
    // slot under lamp 3 the winner is lamp 2, at x 12, though lamp 3 hangs right above.
    EXPECT_EQ(Chosen(n, n.For(c.box, c.limit)), c.expected);
  }
}

TEST(NearestLightsTest, TheOrderOfTheLightListDoesNotChangeThePick) {
  // With a reach of 40 all six lights touch the box at the origin, even the one at x 40, so only
  // the order by distance decides which two are dropped.
  std::vector<PointLightData> lamps = {{{30, 0, 0}, 40, {}}, {{5, 0, 0}, 40, {}},  {{20, 0, 0}, 40, {}},
                                       {{10, 0, 0}, 40, {}}, {{40, 0, 0}, 40, {}}, {{0, 0, 0}, 40, {}}};
  const std::vector<Vec3> expected = {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {20, 0, 0}};
  NearestLights n;
  n.BeginFrame(lamps, Vec3(0.0f));
  EXPECT_EQ(Chosen(n, n.For(Box({0, 0, 0}, {1, 1, 1}))), expected);
  std::reverse(lamps.begin(), lamps.end());
  // A second BeginFrame on the same object replaces the earlier candidates.
  n.BeginFrame(lamps, Vec3(0.0f));
  EXPECT_EQ(Chosen(n, n.For(Box({0, 0, 0}, {1, 1, 1}))), expected);
}

TEST(NearestLightsTest, LightsWhoseReachIsOutOfViewAreNoCandidates) {
  // Looking down -Z (the GL view), 60 degrees, 0.3 to 100.
  Mat4 clip = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 100.0f);
  std::vector<PointLightData> lamps = {
      {{0, 0, -20}, 5, {}},    // ahead
      {{0, 0, 20}, 5, {}},     // behind
      {{0, 0, 3}, 5, {}},      // behind, but its reach comes into view
      {{0, 0, -200}, 50, {}},  // beyond the far plane
  };
  NearestLights n;
  // The camera sits at the origin looking down -Z, so the projection alone serves as the clip
  // matrix. The light at z 3 reaches to z -2, past the near plane, and stays; the one at z -200
  // comes no closer than -150, beyond the far plane at 100.
  n.BeginFrame(lamps, Vec3(0.0f), &clip);
  std::vector<Vec3> kept;
  for (const auto& l : n.candidates()) kept.push_back(l.position);
  // Candidates keep the order of the light list: the lamp 20 away comes before the one 3 away.
  // Sorting by distance shows only in what For returns.
  EXPECT_EQ(kept, (std::vector<Vec3>{{0, 0, -20}, {0, 0, 3}}));
}

}  // namespace
}  // namespace mech
