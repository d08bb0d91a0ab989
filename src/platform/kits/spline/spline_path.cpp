/*
 * Turns control points into a curve that can be queried by distance. Refresh collects the points
 * in world space, walks the curve in small steps and stores the running length in samples_.
 * ParamAtDistance searches that table for a curve parameter, and Evaluate computes the position
 * from it. The caches are mutable because const queries rebuild them on demand, so Evaluate on
 * cachedPoints_ and TangentAtParam must come after a call that refreshes.
 */
#include "platform/kits/spline/spline_path.h"

#include <algorithm>
#include <cmath>

#include "platform/core/binding_json.h"
#include "platform/core/game_object.h"

namespace mech {

std::vector<Vec3> SplinePath::WorldPoints() const {
  std::vector<Vec3> out;
  if (!points.empty()) {
    out.reserve(points.size());
    for (const Vec3& p : points) out.push_back(transform().TransformPoint(p));
  } else {
    for (Transform* child : transform().children()) out.push_back(child->position());
  }
  return out;
}

int SplinePath::pointCount() const {
  return points.empty() ? transform().childCount() : static_cast<int>(points.size());
}

int SplinePath::segmentCount() const {
  int n = pointCount();
  if (n < 2) return 0;
  return closed ? n : n - 1;
}

// An index out of range gives the nearest end point, and a path without points gives the object's
// own position.
Vec3 SplinePath::ControlPoint(int i) const {
  auto pts = WorldPoints();
  if (pts.empty()) return transform().position();
  return pts[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(pts.size()) - 1))];
}

Vec3 SplinePath::Evaluate(const std::vector<Vec3>& pts, float t) const {
  int n = static_cast<int>(pts.size());
  if (n == 0) return transform().position();
  if (n == 1) return pts[0];
  int segs = closed ? n : n - 1;
  t = std::clamp(t, 0.0f, static_cast<float>(segs));
  // The whole part of t picks the segment and the rest is the position within it. The limit
  // matters at the very end: with 3 segments, t = 3 becomes segment 2 with u = 1 instead of a
  // segment that does not exist.
  int i = std::min(static_cast<int>(std::floor(t)), segs - 1);
  float u = t - static_cast<float>(i);
  // Supplies neighbours beyond the ends. With 4 points, index -1 is point 3 on a closed path and
  // point 0 on an open one.
  auto at = [&](int k) -> const Vec3& {
    if (closed) return pts[static_cast<size_t>(((k % n) + n) % n)];
    return pts[static_cast<size_t>(std::clamp(k, 0, n - 1))];
  };
  const Vec3& p0 = at(i - 1);
  const Vec3& p1 = at(i);
  const Vec3& p2 = at(i + 1);
  const Vec3& p3 = at(i + 2);
  float u2 = u * u, u3 = u2 * u;
  // At u = 0 this reduces to p1 and at u = 1 to p2, so neighbouring segments meet at the control
  // points.
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

void SplinePath::Refresh() const {
  bool sameShape = !samples_.empty() && closed == cachedClosed_ && samplesPerSegment == cachedSamples_;
  Mat4 pose = transform().localToWorldMatrix();
  // Followers ask several times a frame; with points of its own the path is unchanged as long as
  // they and the object's pose are, which is cheaper to see than the world points themselves.
  if (sameShape && !points.empty() && points == cachedLocal_ && pose == cachedMatrix_) return;
  auto pts = WorldPoints();
  // Children can move without the parent's pose changing, so a path made of children has to
  // compare the world points themselves.
  if (sameShape && points.empty() && pts == cachedPoints_) return;
  cachedLocal_ = points;
  cachedMatrix_ = pose;
  cachedPoints_ = pts;
  cachedClosed_ = closed;
  cachedSamples_ = samplesPerSegment;
  samples_.clear();
  int segs = pts.size() < 2 ? 0 : (closed ? static_cast<int>(pts.size()) : static_cast<int>(pts.size()) - 1);
  int per = std::max(1, samplesPerSegment);
  Vec3 prev = Evaluate(pts, 0.0f);
  // This first sample is stored even for a path without segments, so samples_.back() is valid
  // after every Refresh.
  samples_.push_back({0.0f, 0.0f, prev});
  float total = 0.0f;
  // An open path of 4 points with 16 samples per segment takes 48 steps, and step 24 lies at t =
  // 1.5. Distances add up straight pieces between samples, so a higher sample count follows the
  // curve more closely.
  for (int k = 1; k <= segs * per; k++) {
    float t = static_cast<float>(k) / static_cast<float>(per);
    Vec3 p = Evaluate(pts, t);
    total += glm::length(p - prev);
    samples_.push_back({total, t, p});
    prev = p;
  }
}

float SplinePath::length() const {
  Refresh();
  return samples_.back().distance;
}

float SplinePath::ParamAtDistance(float distance) const {
  Refresh();
  float total = samples_.back().distance;
  if (total <= 0.0f) return 0.0f;
  distance = closed ? Repeat(distance, total) : std::clamp(distance, 0.0f, total);
  // Finds the first sample at or beyond the distance; the search relies on distances that never
  // decrease along the table.
  auto it = std::lower_bound(samples_.begin(), samples_.end(), distance,
                             [](const Sample& s, float d) { return s.distance < d; });
  if (it == samples_.begin()) return it->t;
  if (it == samples_.end()) return samples_.back().t;
  const Sample& b = *it;
  const Sample& a = *(it - 1);
  float span = b.distance - a.distance;
  float f = span > 0.0f ? (distance - a.distance) / span : 0.0f;
  // Interpolates between the two samples: distance 5 between samples at 4 and 6 gives f = 0.5,
  // halfway between their parameters.
  return a.t + (b.t - a.t) * f;
}

Vec3 SplinePath::GetPointAtDistance(float distance) const {
  float t = ParamAtDistance(distance);
  return Evaluate(cachedPoints_, t);
}

Vec3 SplinePath::GetTangentAtDistance(float distance) const { return TangentAtParam(ParamAtDistance(distance)); }

void SplinePath::GetPointAndTangentAtDistance(float distance, Vec3& point, Vec3& tangent) const {
  float t = ParamAtDistance(distance);
  point = Evaluate(cachedPoints_, t);
  tangent = TangentAtParam(t);
}

// Takes the direction between two points just before and after t. At the ends of an open path one
// of them is held at the end, so the difference becomes one-sided.
Vec3 SplinePath::TangentAtParam(float t) const {
  int segs = segmentCount();
  if (segs == 0) return transform().forward();
  const float h = 1e-3f;
  float a = closed ? t - h : std::max(0.0f, t - h);
  float b = closed ? t + h : std::min(static_cast<float>(segs), t + h);
  // Carries a parameter across the seam of a closed path, where Evaluate would clamp it.
  auto wrap = [&](float x) { return closed ? Repeat(x, static_cast<float>(segs)) : x; };
  Vec3 d = Evaluate(cachedPoints_, wrap(b)) - Evaluate(cachedPoints_, wrap(a));
  float len = glm::length(d);
  // Coinciding points give no direction, so the object's forward stands in and division by zero is
  // avoided.
  return len > 1e-6f ? d / len : transform().forward();
}

Vec3 SplinePath::GetPoint(float t) const {
  Refresh();
  // With 3 segments, 0.5 becomes 1.5, the middle of the second segment whatever the segment
  // lengths.
  return Evaluate(cachedPoints_, Clamp01(t) * static_cast<float>(segmentCount()));
}

float SplinePath::ClosestDistance(const Vec3& world) const {
  Refresh();
  float best = 0.0f, bestSq = 1e30f;
  for (const Sample& s : samples_) {
    Vec3 d = s.position - world;
    float sq = glm::dot(d, d);
    // The result is as fine as the sample spacing; on a tie the earlier sample wins.
    if (sq < bestSq) bestSq = sq, best = s.distance;
  }
  return best;
}

void SplinePath::Bind(TypeBinder<SplinePath>& b) {
  b.Field("points", &SplinePath::points).Field("closed", &SplinePath::closed).ReadOnly("length", [](SplinePath& p) {
    return p.length();
  });
}

}  // namespace mech
