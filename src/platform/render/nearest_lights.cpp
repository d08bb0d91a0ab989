/*
 * Gathers the point lights whose reach touches the view, then picks for each box the few with the
 * lowest scores. BeginFrame must run before For, and a Pick goes stale at the next BeginFrame,
 * because it holds indices into the candidates rebuilt there.
 */
#include "platform/render/nearest_lights.h"

#include <algorithm>
#include <optional>

namespace mech {
namespace {

// The six planes of the view volume, inward, each scaled to a unit normal.
struct ViewPlanes {
  Vec4 planes[6];
  explicit ViewPlanes(const Mat4& clip) {
    // Transposed so that m[i] reads as a row: a point is inside when -w <= x, y, z <= w.
    Mat4 m = glm::transpose(clip);
    Vec4 raw[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (int i = 0; i < 6; i++) {
      float len = glm::length(Vec3(raw[i]));
      // A plane without a direction becomes one that no sphere fails.
      planes[i] = len > 0.0f ? raw[i] / len : Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    }
  }
  bool TouchesSphere(const Vec3& c, float r) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

}  // namespace

bool LightReaches(const Vec3& c, float r, const Bounds& b) {
  Vec3 nearest = glm::clamp(c, b.min(), b.max());
  Vec3 d = c - nearest;
  return glm::dot(d, d) <= r * r;
}

void NearestLights::BeginFrame(const std::vector<PointLightData>& lights, const Vec3& cameraPos, const Mat4* viewProj) {
  candidates_.clear();
  std::optional<ViewPlanes> view;
  if (viewProj) view.emplace(*viewProj);
  for (PointLightData l : lights) {
    l.range = std::max(l.range, 0.01f);
    if (view && !view->TouchesSphere(l.position, l.range)) continue;
    // Ten away with range 8 scores 2 and beats five away with range 1, which scores 4.
    l.score = glm::length(l.position - cameraPos) - l.range;
    candidates_.push_back(l);
  }
}

NearestLights::Pick NearestLights::For(const Bounds& box, int limit) const {
  Pick pick;
  limit = std::clamp(limit, 0, kMaxPerObject);
  if (limit == 0) return pick;
  for (int i = 0; i < static_cast<int>(candidates_.size()); i++) {
    const PointLightData& l = candidates_[static_cast<size_t>(i)];
    if (!LightReaches(l.position, l.range, box)) continue;
    // Insertion into the few best so far; ties keep the earlier light.
    int at = pick.count;
    while (at > 0 && candidates_[static_cast<size_t>(pick.index[at - 1])].score > l.score) at--;
    if (at >= limit) continue;
    // Once the pick is full, the shift starts at the last slot and drops the worst light.
    int last = std::min(pick.count, limit - 1);
    for (int k = last; k > at; k--) pick.index[k] = pick.index[k - 1];
    pick.index[at] = i;
    pick.count = std::min(pick.count + 1, limit);
  }
  return pick;
}

}  // namespace mech
