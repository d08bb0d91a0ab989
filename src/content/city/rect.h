#pragma once
// Axis-aligned rectangles on the ground plane (x across, z along), the unit of the city plan.
#include <algorithm>
#include <vector>

#include "platform/core/math.h"

namespace mech::content::city {

struct Rect {
  float x0 = 0, z0 = 0, x1 = 0, z1 = 0;

  float width() const { return x1 - x0; }
  float depth() const { return z1 - z0; }
  float centerX() const { return (x0 + x1) * 0.5f; }
  float centerZ() const { return (z0 + z1) * 0.5f; }
  bool empty() const { return x1 <= x0 || z1 <= z0; }
  // True when the point lies inside, grown by `margin` on every side.
  bool Contains(float x, float z, float margin = 0.0f) const {
    return x > x0 - margin && x < x1 + margin && z > z0 - margin && z < z1 + margin;
  }
  bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
  Rect Inset(float left, float bottom, float right, float top) const {
    return {x0 + left, z0 + bottom, x1 - right, z1 - top};
  }
  Rect Grown(float d) const { return {x0 - d, z0 - d, x1 + d, z1 + d}; }
};

// `pieces` with `hole` cut out: every piece it overlaps is replaced by up to four pieces around it.
inline std::vector<Rect> Subtract(const std::vector<Rect>& pieces, const Rect& hole) {
  std::vector<Rect> out;
  out.reserve(pieces.size() + 4);
  for (const Rect& p : pieces) {
    if (!p.Overlaps(hole)) {
      out.push_back(p);
      continue;
    }
    float hz0 = std::max(p.z0, hole.z0), hz1 = std::min(p.z1, hole.z1);
    if (hole.z0 > p.z0) out.push_back({p.x0, p.z0, p.x1, hole.z0});  // below the hole, full width
    if (hole.z1 < p.z1) out.push_back({p.x0, hole.z1, p.x1, p.z1});  // above it
    if (hole.x0 > p.x0) out.push_back({p.x0, hz0, hole.x0, hz1});    // left, within its rows
    if (hole.x1 < p.x1) out.push_back({hole.x1, hz0, p.x1, hz1});    // right
  }
  return out;
}

}  // namespace mech::content::city
