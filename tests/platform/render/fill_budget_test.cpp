#include "platform/render/fill_budget.h"

#include <gtest/gtest.h>

#include <vector>

namespace mech {
namespace {

TEST(FillBudgetTest, PixelRadiusFollowsDepthAndFieldOfView) {
  // At 90 degrees the half-height of the view spans the depth: a quad of half-size 1 at depth 10
  // is a tenth of the half-height.
  EXPECT_NEAR(ParticlePixelRadius(1.0f, 10.0f, 720.0f, 90.0f), 36.0f, 1e-3f);
  EXPECT_NEAR(ParticlePixelRadius(1.0f, 20.0f, 720.0f, 90.0f), 18.0f, 1e-3f);
  EXPECT_EQ(ParticlePixelRadius(1.0f, 0.0f, 720.0f, 90.0f), 0.0f);   // at the eye: nothing to draw
  EXPECT_EQ(ParticlePixelRadius(1.0f, -3.0f, 720.0f, 90.0f), 0.0f);  // behind it
}

struct FitCase {
  const char* what;
  std::vector<float> radii;
  std::vector<float> scales;
};

TEST(FillBudgetTest, QuadsFitTheBudget) {
  // A 100 x 100 view: the largest radius is 20 pixels, the quads may cover two views (20000 px).
  ParticleBudget budget;
  budget.minPixelRadius = 1.0f;
  budget.maxViewShare = 0.2f;
  budget.maxCoverage = 2.0f;
  const FitCase cases[] = {
      {"within the budget nothing changes", {5, 10, 20}, {1, 1, 1}},
      {"smoke at the lens shrinks to the largest radius", {80, 10}, {0.25f, 1}},
      {"under a pixel is dropped", {0.5f, 3}, {0, 1}},
      // 200 quads of radius 10 cover 80000 px, four times the budget: each shrinks to half.
      {"too many quads all shrink by one factor", std::vector<float>(200, 10.0f), std::vector<float>(200, 0.5f)},
      // 50 of radius 20 (80000 px) and 10 of radius 1.5 (90 px): halved, the small ones fall under a pixel.
      {"what shrinking takes under a pixel goes",
       [] {
         std::vector<float> r(50, 20.0f);
         r.insert(r.end(), 10, 1.5f);
         return r;
       }(),
       [] {
         std::vector<float> s(50, 0.5f);
         s.insert(s.end(), 10, 0.0f);
         return s;
       }()},
  };
  for (const FitCase& c : cases) {
    std::vector<float> scales(c.radii.size(), -1.0f);
    FitParticlesToBudget(c.radii, 100.0f, 100.0f, budget, scales);
    ASSERT_EQ(scales.size(), c.scales.size()) << c.what;
    for (size_t i = 0; i < scales.size(); i++) EXPECT_NEAR(scales[i], c.scales[i], 2e-3f) << c.what << ", quad " << i;
  }
}

TEST(FillBudgetTest, CoverageAfterFittingStaysWithinTheBudget) {
  ParticleBudget budget;
  std::vector<float> radii;
  for (int i = 0; i < 500; i++) radii.push_back(static_cast<float>(1 + (i * 37) % 300));
  std::vector<float> scales(radii.size());
  FitParticlesToBudget(radii, 640.0f, 360.0f, budget, scales);
  double area = 0.0;
  for (size_t i = 0; i < radii.size(); i++) {
    float r = radii[i] * scales[i];
    EXPECT_LE(r, budget.maxViewShare * 360.0f + 1e-3f);
    EXPECT_TRUE(scales[i] == 0.0f || r >= budget.minPixelRadius);
    area += 4.0 * r * r;
  }
  EXPECT_LE(area, budget.maxCoverage * 640.0 * 360.0 * 1.0001);
  EXPECT_GT(area, budget.maxCoverage * 640.0 * 360.0 * 0.9);  // shrunk to the budget, not far below it
}

TEST(FillBudgetTest, BlobShadowsFadeOutWithDistanceAndSkipTinyOnes) {
  ShadowBudget budget;
  budget.maxDistance = 40.0f;
  budget.minPixelRadius = 2.0f;
  struct Case {
    float distance, pixelRadius, fade;
  } cases[] = {
      {5, 50, 1}, {30, 10, 1}, {35, 10, 0.5f}, {40, 10, 0}, {80, 10, 0}, {10, 1.5f, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(BlobShadowFade(c.distance, c.pixelRadius, budget), c.fade, 1e-4f)
        << "at " << c.distance << " units, " << c.pixelRadius << " px";
}

}  // namespace
}  // namespace mech
