/*
 * Stateless arithmetic that turns sizes on screen into draw factors: ParticlePixelRadius projects
 * a quad to pixels, FitParticlesToBudget caps and then jointly shrinks such radii, and
 * BlobShadowFade maps distance to strength.
 */
#include "platform/render/fill_budget.h"

#include <algorithm>
#include <cmath>

namespace mech {

float ParticlePixelRadius(float half, float depth, float viewHeight, float fovDegrees) {
  // Also keeps a quad at or behind the camera plane from dividing by zero or going negative.
  if (depth <= 0.0f) return 0.0f;
  float tanHalf = std::tan(fovDegrees * 0.5f * 3.14159265f / 180.0f);
  if (tanHalf <= 0.0f) return 0.0f;
  return half / depth * (viewHeight * 0.5f) / tanHalf;
}

void FitParticlesToBudget(std::span<const float> pixelRadii, float viewWidth, float viewHeight,
                          const ParticleBudget& budget, std::span<float> scales) {
  const size_t n = std::min(pixelRadii.size(), scales.size());
  const float maxRadius = std::max(budget.maxViewShare * viewHeight, budget.minPixelRadius);
  double area = 0.0;
  for (size_t i = 0; i < n; i++) {
    float r = std::max(pixelRadii[i], 0.0f);
    float s = r > maxRadius ? maxRadius / r : 1.0f;
    scales[i] = s;
    double side = 2.0 * r * s;
    area += side * side;
  }
  const double allowed = static_cast<double>(budget.maxCoverage) * viewWidth * viewHeight;
  // Area grows with the square of the size, hence the root: twice the allowed area shrinks each
  // quad to about 0.707.
  const float shrink = area > allowed && area > 0.0 ? static_cast<float>(std::sqrt(allowed / area)) : 1.0f;
  for (size_t i = 0; i < n; i++) {
    scales[i] *= shrink;
    if (pixelRadii[i] * scales[i] < budget.minPixelRadius) scales[i] = 0.0f;
  }
}

float BlobShadowFade(float distance, float pixelRadius, const ShadowBudget& budget) {
  if (pixelRadius < budget.minPixelRadius || budget.maxDistance <= 0.0f) return 0.0f;
  // With maxDistance 45 the fade starts at 33.75, and a blob at 39.375 gets 0.5.
  const float fadeStart = budget.maxDistance * 0.75f;
  if (distance <= fadeStart) return 1.0f;
  return std::clamp((budget.maxDistance - distance) / (budget.maxDistance - fadeStart), 0.0f, 1.0f);
}

}  // namespace mech
