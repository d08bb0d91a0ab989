#pragma once
// Which point lights light a renderer: at most kMaxPerObject of those whose reach touches its
// world box, the ones nearest the camera (counting their reach) first. A frame's candidates are
// gathered once (the lights whose reach the camera can see), then each renderer picks from them
// with a small fixed-size insertion, so no list of every light is sorted per frame.
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace mech {

struct PointLightData {
  Vec3 position{0.0f};
  float range = 1.0f;
  Vec3 color{0.0f};    // times intensity
  float score = 0.0f;  // distance to the camera less the range: lower wins
};

// Whether a light at `center` reaching `range` can light anything in `box`: its sphere touches the
// box (a sphere that only grazes a face or an edge counts). Builders that cut surfaces by the
// lights over them use the same test as the draws do.
bool LightReaches(const Vec3& center, float range, const Bounds& box);

class NearestLights {
 public:
  static constexpr int kMaxPerObject = 4;

  struct Pick {
    int count = 0;
    int index[kMaxPerObject] = {};  // into candidates()
  };

  // The frame's candidates: every point light whose sphere of reach touches the view volume of
  // the clip matrix `viewProj` (none given: every light counts).
  void BeginFrame(const std::vector<PointLightData>& lights, const Vec3& cameraPos, const Mat4* viewProj = nullptr);
  // The lights for one world box, best first, at most `limit` of them (held to 0..kMaxPerObject).
  Pick For(const Bounds& worldBox, int limit = kMaxPerObject) const;
  const std::vector<PointLightData>& candidates() const { return candidates_; }

 private:
  std::vector<PointLightData> candidates_;
};

}  // namespace mech
