/*
 * Checks the arithmetic for drawing the view smaller than the window and stretching it back. One
 * table feeds window sizes and scales to the size calculation, the other feeds view and window
 * pairs to the test for an unblended stretch. Both are plain functions of their arguments, so the
 * cases share no state.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/backend/sdl/gl_frame_target.h"

namespace mech::gl {
namespace {

TEST(FrameTargetTest, TheViewIsTheWindowTimesTheScaleHeldToItsRange) {
  // NaN compares false with any bound, so a plain clamp could let it through; like zero and
  // negative scales it must give the full window size.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    int w, h;
    float scale;
    PixelSize expected;
  } cases[] = {
      {1280, 720, 1.0f, {1280, 720}},  {1280, 720, 0.5f, {640, 360}},   {1280, 720, 0.75f, {960, 540}},
      {1920, 1080, 0.7f, {1344, 756}}, {1366, 768, 0.5f, {683, 384}},   {1281, 721, 0.5f, {641, 361}},
      {1280, 720, 0.1f, {320, 180}},  // below the floor: a quarter
      {1280, 720, 0.0f, {1280, 720}},  {1280, 720, -1.0f, {1280, 720}}, {1280, 720, 3.0f, {1280, 720}},
      {1280, 720, nan, {1280, 720}},   {1, 1, 0.25f, {1, 1}},           {0, 0, 0.5f, {1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.scale));
    // Halves round up, so 1281 x 0.5 = 640.5 becomes 641, and neither side drops below one pixel
    // even for an empty window.
    EXPECT_EQ(ScaledViewSize(c.w, c.h, c.scale), c.expected);
  }
}

TEST(FrameTargetTest, OnlyAWholeNumberOfViewPixelsPerWindowPixelStretchesWithoutBlending) {
  struct Case {
    PixelSize view, window;
    bool whole;
  } cases[] = {
      {{640, 360}, {1280, 720}, true},  {{320, 180}, {1280, 720}, true},  {{1280, 720}, {1280, 720}, true},
      {{960, 540}, {1280, 720}, false}, {{683, 384}, {1366, 768}, true},  {{640, 240}, {1280, 720}, true},
      {{1280, 720}, {640, 360}, false},  // shrinking blends
      {{0, 0}, {1280, 720}, false},     {{641, 361}, {1281, 721}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.view.width) + "x" + std::to_string(c.view.height) + " over " +
                 std::to_string(c.window.width) + "x" + std::to_string(c.window.height));
    // The two axes may have different factors: 640x240 over 1280x720 is 2 across and 3 down, still
    // whole. An empty view is refused.
    EXPECT_EQ(StretchesByWholePixels(c.view, c.window), c.whole);
  }
}

}  // namespace
}  // namespace mech::gl
