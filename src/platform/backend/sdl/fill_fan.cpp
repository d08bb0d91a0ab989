/*
 * Computes outline points for a radial fill by stepping through the sweep, placing each angle on
 * the ellipse or on the rectangle's edge and adding the corners passed in between.
 */
#include "platform/backend/sdl/fill_fan.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace mech::gl {

namespace {
constexpr float kTurn = 6.28318531f;

// Follows the direction until it meets the nearer pair of sides. A nearly zero component never
// meets its sides, hence FLT_MAX.
Vec2 OnEdge(Vec2 c, Vec2 half, float a) {
  Vec2 d{std::cos(a), std::sin(a)};
  float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : FLT_MAX;
  float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : FLT_MAX;
  return c + d * std::min(tx, ty);
}
}  // namespace

std::vector<Vec2> FillFan(const UiRect& r, float a0, float sweep, bool ellipse) {
  Vec2 c = r.center(), half = r.size() * 0.5f;
  // A full turn takes about 73 steps, a quarter 19, and the smallest sweep 2.
  int steps = std::max(2, static_cast<int>(std::abs(sweep) / kTurn * 72.0f) + 1);
  std::vector<Vec2> out;
  out.reserve(static_cast<size_t>(steps) + 5);
  const float corner = std::atan2(half.y, half.x);
  const float corners[] = {corner, kTurn / 2 - corner, kTurn / 2 + corner, kTurn - corner};
  float previous = a0;
  for (int i = 0; i <= steps; i++) {
    float a = a0 + sweep * static_cast<float>(i) / steps;
    if (ellipse) {
      out.push_back(c + Vec2{std::cos(a), std::sin(a)} * half);
      continue;
    }
    if (i > 0) {
      // The corners strictly between this step and the last, in the order the sweep meets them.
      float lo = std::min(previous, a), hi = std::max(previous, a);
      std::vector<float> passed;
      for (float k : corners) {
        // The first repeat of the corner at or after lo: for k = 0.785 and lo = 6.4 one turn is
        // added, giving 7.068.
        float at = k + kTurn * std::ceil((lo - k) / kTurn);
        for (; at < hi; at += kTurn)
          if (at > lo) passed.push_back(at);
      }
      std::sort(passed.begin(), passed.end());
      if (sweep < 0) std::reverse(passed.begin(), passed.end());
      for (float at : passed) out.push_back(OnEdge(c, half, at));
    }
    out.push_back(OnEdge(c, half, a));
    previous = a;
  }
  return out;
}

}  // namespace mech::gl
