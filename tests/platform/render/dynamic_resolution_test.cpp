#include "platform/render/dynamic_resolution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace mech {
namespace {

// A frame as a CPU rasteriser draws it: a fixed part plus pixel work that grows with the square
// of the scale, with a repeatable wobble of a few per cent.
struct Machine {
  double fixedMs;
  double fullPixelsMs;
  double wobble = 0.04;
  unsigned seed = 1;
  double Frame(float scale) {
    seed = seed * 1103515245u + 12345u;
    double jitter = (static_cast<double>((seed >> 8) & 0xffff) / 65535.0 * 2.0 - 1.0) * wobble;
    return (fixedMs + fullPixelsMs * scale * scale) * (1.0 + jitter);
  }
};

RenderQuality Dynamic(float ceiling = 1.0f, float floor = 0.5f) {
  RenderQuality q;
  q.dynamicResolution = true;
  q.renderScale = ceiling;
  q.minDynamicScale = floor;
  q.targetFrameMs = 1000.0f / 60.0f;
  return q;
}

// The scales over `frames` frames.
std::vector<float> Drive(DynamicResolution& dr, Machine& m, const RenderQuality& q, int frames) {
  std::vector<float> scales;
  float scale = dr.scale();
  for (int i = 0; i < frames; i++) {
    scale = dr.Update(m.Frame(scale), q);
    scales.push_back(scale);
  }
  return scales;
}

int DirectionChanges(const std::vector<float>& scales) {
  int changes = 0, last = 0;
  for (size_t i = 1; i < scales.size(); i++) {
    int dir = scales[i] > scales[i - 1] ? 1 : scales[i] < scales[i - 1] ? -1 : 0;
    if (dir != 0 && last != 0 && dir != last) changes++;
    if (dir != 0) last = dir;
  }
  return changes;
}

TEST(DynamicResolutionTest, SettlesWhereTheFrameHoldsTheTargetWithoutSwinging) {
  struct Case {
    const char* name;
    Machine machine;
    float start;  // the scale the run starts from, reached by a run on another machine first
  } cases[] = {
      {"heavy from sharp", {4.0, 40.0}, 1.0f},
      {"mostly fixed work", {11.0, 12.0}, 1.0f},
      {"light from blurry", {3.0, 16.0}, 0.5f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    DynamicResolution dr;
    RenderQuality q = Dynamic();
    if (c.start < 1.0f) {  // drive it down first with a machine that needs the floor
      Machine slow{30.0, 30.0};
      Drive(dr, slow, q, 400);
      ASSERT_FLOAT_EQ(dr.scale(), 0.5f);
    }
    std::vector<float> scales = Drive(dr, c.machine, q, 1200);
    // The steady frame time with no wobble is within the band the controller leaves alone.
    double settled = (c.machine.fixedMs + c.machine.fullPixelsMs * dr.scale() * dr.scale()) / q.targetFrameMs;
    EXPECT_LE(settled, DynamicResolution::kLowerAbove);
    if (dr.scale() < 1.0f) EXPECT_GE(settled, DynamicResolution::kRaiseBelow * 0.95);
    EXPECT_LE(DirectionChanges(scales), 1);
    // Settled means settled: the last few hundred frames do not move it.
    std::vector<float> tail(scales.end() - 400, scales.end());
    EXPECT_EQ(DirectionChanges(tail), 0);
    EXPECT_FLOAT_EQ(tail.front(), tail.back());
  }
}

TEST(DynamicResolutionTest, KeepsBetweenTheFloorAndTheRenderScale) {
  struct Case {
    const char* name;
    Machine machine;
    float ceiling, floor, expected;
  } cases[] = {
      {"too slow even at the floor", {25.0, 30.0}, 1.0f, 0.5f, 0.5f},
      {"fast: stays at the render scale", {2.0, 5.0}, 1.0f, 0.5f, 1.0f},
      {"fast, render scale chosen lower", {2.0, 5.0}, 0.8f, 0.5f, 0.8f},
      {"floor above the render scale", {25.0, 30.0}, 0.6f, 0.9f, 0.6f},
      {"floor below the least scale", {40.0, 30.0}, 1.0f, 0.01f, RenderQuality::kMinRenderScale},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    DynamicResolution dr;
    RenderQuality q = Dynamic(c.ceiling, c.floor);
    for (float s : Drive(dr, c.machine, q, 600)) {
      EXPECT_LE(s, DynamicResolution::Ceiling(q));
      EXPECT_GE(s, DynamicResolution::Floor(q));
    }
    EXPECT_FLOAT_EQ(dr.scale(), c.expected);
  }
}

TEST(DynamicResolutionTest, OneSlowFrameMovesNothingAndOffMeansTheRenderScale) {
  DynamicResolution dr;
  RenderQuality q = Dynamic();
  Machine m{4.0, 8.0, 0.0};
  Drive(dr, m, q, 100);
  ASSERT_FLOAT_EQ(dr.scale(), 1.0f);
  for (int i = 0; i < 60; i++) EXPECT_FLOAT_EQ(dr.Update(i % 20 == 0 ? 400.0 : 12.0, q), 1.0f);

  // Lowered by a slow machine, then switched off: straight back to the render scale.
  Machine slow{30.0, 30.0};
  Drive(dr, slow, q, 300);
  ASSERT_LT(dr.scale(), 1.0f);
  q.dynamicResolution = false;
  q.renderScale = 0.75f;
  EXPECT_FLOAT_EQ(dr.Update(50.0, q), 0.75f);
  // A render scale lowered while it runs caps it at once.
  q.dynamicResolution = true;
  q.renderScale = 0.6f;
  EXPECT_LE(dr.Update(10.0, q), 0.6f);
}

TEST(DynamicResolutionTest, NonsenseFrameTimesAndTargetsAreIgnored) {
  DynamicResolution dr;
  RenderQuality q = Dynamic();
  q.targetFrameMs = std::nanf("");
  for (int i = 0; i < 200; i++) {
    float s = dr.Update(i % 2 ? -5.0 : std::nan(""), q);
    EXPECT_FLOAT_EQ(s, 1.0f);
  }
  // With a nonsense target it holds 60 frames a second: 30 ms frames lower the scale.
  for (int i = 0; i < 100; i++) dr.Update(30.0, q);
  EXPECT_LT(dr.scale(), 1.0f);
}

TEST(RenderQualityTest, CpuRasterisersDefaultToDynamicResolution) {
  struct Case {
    const char* renderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"SWR (LLVM 11.0.1, 256 bits)", true},
      {"Software Rasterizer", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.renderer);
    EXPECT_EQ(RenderQuality::IsSoftwareRasteriser(c.renderer), c.software);
    RenderQuality q = RenderQuality::DefaultFor(c.renderer);
    EXPECT_EQ(q.dynamicResolution, c.software);
    EXPECT_FLOAT_EQ(q.renderScale, 1.0f);
  }
}

}  // namespace
}  // namespace mech
