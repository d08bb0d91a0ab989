/*
 * Checks the benchmark's arithmetic on hand-made frame times: percentiles, the summary built from
 * them and the printed line. Samples go in as seconds and the summary holds milliseconds.
 */
#include "app/frame_bench.h"

#include <gtest/gtest.h>

#include <vector>

namespace mech::app {
namespace {

TEST(FrameBenchTest, PercentilesAreNearestRankOverTheFrames) {
  std::vector<double> hundred;
  for (int i = 100; i >= 1; i--) hundred.push_back(i / 1000.0);  // 1..100 ms, unsorted
  struct Case {
    std::vector<double> samples;
    double percent, expected;
  } cases[] = {
      {hundred, 50, 0.050}, {hundred, 99, 0.099},     {hundred, 100, 0.100}, {hundred, 0, 0.001},
      {{0.02}, 99, 0.02},   {{0.01, 0.03}, 50, 0.01}, {{}, 50, 0.0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Percentile(c.samples, c.percent), c.expected) << c.percent;
}

TEST(FrameBenchTest, TheRateIsFramesOverTheirTotalTime) {
  // Three quick frames and one slow one: the median hides the slow one, the rate does not.
  FrameTimeSummary s = Summarise({0.010, 0.010, 0.010, 0.070});
  EXPECT_EQ(s.frames, 4);
  EXPECT_DOUBLE_EQ(s.p50Ms, 10.0);
  EXPECT_DOUBLE_EQ(s.p99Ms, 70.0);
  // 100 ms over 4 frames is a mean of 25 ms, hence 40 fps.
  EXPECT_NEAR(s.meanMs, 25.0, 1e-9);
  EXPECT_NEAR(s.fps, 40.0, 1e-9);
  EXPECT_EQ(
      FormatSummary(s, 300, "1280x720, llvmpipe"),
      "frame benchmark: 4 frames after 300 warm-up, 1280x720, llvmpipe: p50 10.00 ms, p99 70.00 ms, mean 25.00 ms, "
      "40.0 fps");
  // The CPU part appears once these are set; 31.25 prints as 31.2.
  s.cpuMsPerFrame = 31.25;
  s.mainThreadMsPerFrame = 12.5;
  EXPECT_EQ(
      FormatSummary(s, 0, "w"),
      "frame benchmark: 4 frames after 0 warm-up, w: p50 10.00 ms, p99 70.00 ms, mean 25.00 ms, 40.0 fps; CPU 31.2 ms "
      "a frame, main thread 12.5 ms");
  s.trianglesPerFrame = 151234.4;
  EXPECT_EQ(
      FormatSummary(s, 0, "w"),
      "frame benchmark: 4 frames after 0 warm-up, w: p50 10.00 ms, p99 70.00 ms, mean 25.00 ms, 40.0 fps; CPU 31.2 "
      "ms a frame, main thread 12.5 ms; 151234 triangles a frame");
}

}  // namespace
}  // namespace mech::app
