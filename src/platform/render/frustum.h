#pragma once
// A camera's view volume as six planes with inward normals, taken from its GL clip matrix.
#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace mech {

struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& clip) {
    Mat4 m = glm::transpose(clip);
    planes[0] = m[3] + m[0];
    planes[1] = m[3] - m[0];
    planes[2] = m[3] + m[1];
    planes[3] = m[3] - m[1];
    planes[4] = m[3] + m[2];
    planes[5] = m[3] - m[2];
  }
  // Conservative: a box outside near a corner may still count as touching.
  bool Touches(const Bounds& b) const {
    for (const auto& p : planes) {
      Vec3 n(p);
      float reach = glm::dot(glm::abs(n), b.extents);
      if (glm::dot(n, b.center) + p.w + reach < 0.0f) return false;
    }
    return true;
  }
};

}  // namespace mech
