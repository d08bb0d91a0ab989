#pragma once
// What a CPU rasteriser may spend on blended pixels in one frame. Smoke and blob shadows are drawn
// over many pixels each, blended, and a software rasteriser pays for every one of them: the budget
// shrinks what would fill the view, drops what would cover less than a pixel and fades blob
// shadows out with distance, so the frame's blended area stays bounded while the scene still
// reads the same.
#include <span>

namespace mech {

struct ParticleBudget {
  // Quads whose radius on screen falls under this many pixels are not drawn.
  float minPixelRadius = 0.75f;
  // No quad's radius on screen grows past this share of the view's height (smoke at the lens).
  float maxViewShare = 0.2f;
  // The blended quads together cover at most this many views' worth of pixels; past that every
  // quad shrinks by the same factor.
  float maxCoverage = 2.0f;
};

// The radius in pixels of a camera-facing quad of half-size `half` at `depth` along the view,
// for a view `viewHeight` pixels high with a vertical field of view of `fovDegrees`.
float ParticlePixelRadius(float half, float depth, float viewHeight, float fovDegrees);

// The size factor for each quad (0: not drawn) that fits a frame's quads, given their radii on
// screen, into `budget` for a view of `viewWidth` x `viewHeight` pixels. `scales` must be as long
// as `pixelRadii`.
void FitParticlesToBudget(std::span<const float> pixelRadii, float viewWidth, float viewHeight,
                          const ParticleBudget& budget, std::span<float> scales);

struct ShadowBudget {
  // Blob shadows are drawn up to this far from the camera, fading out over the last quarter.
  float maxDistance = 45.0f;
  // And only where the blob's radius on screen is at least this many pixels.
  float minPixelRadius = 2.0f;
};

// The blob's strength factor (0: not drawn) at `distance` from the camera and `pixelRadius` on screen.
float BlobShadowFade(float distance, float pixelRadius, const ShadowBudget& budget);

}  // namespace mech
