#include "platform/render/occlusion_buffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mech {
namespace {
// A surface this close beyond the near plane covers nothing: the real mesh round an occluder box
// may stand a little proud of it (a shop front over its wall), and where the near plane clips
// that mesh the view looks through it.
constexpr float kNearSkin = 0.5f;
// A box counts as hidden only if the occluder is this much nearer (relatively) than its nearest
// point, so that a face tested against itself is never hidden by rounding.
constexpr float kHiddenMargin = 1.0e-4f;

float Cross(const Vec2& o, const Vec2& a, const Vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull of `points`, anticlockwise, by the monotone chain.
void ConvexHull(std::vector<Vec2>& points, std::vector<Vec2>& hull) {
  hull.clear();
  if (points.size() < 3) return;
  std::sort(points.begin(), points.end(),
            [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  hull.resize(points.size() * 2);
  size_t k = 0;
  for (const Vec2& p : points) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0.0f) k--;
    hull[k++] = p;
  }
  for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) k--;
    hull[k++] = points[i];
  }
  hull.resize(k > 0 ? k - 1 : 0);
}

}  // namespace

void OcclusionBuffer::Begin(const Mat4& view, const Mat4& projection, float nearClip, float aspect) {
  view_ = view;
  // A perspective projection writes -z into w; an orthographic one keeps w at 1.
  active_ = projection[2][3] < -0.5f && std::abs(projection[3][3]) < 1e-6f && nearClip > 0.0f;
  p00_ = projection[0][0];
  p11_ = projection[1][1];
  p20_ = projection[2][0];
  p21_ = projection[2][1];
  near_ = nearClip;
  nearCover_ = 1.0f / (nearClip + kNearSkin);
  width_ = kWidth;
  float shape = aspect > 0.0f && std::isfinite(aspect) ? aspect : 1.0f;
  height_ = std::clamp(static_cast<int>(std::lround(kWidth / shape)), 16, 2 * kWidth);
  tilesX_ = (width_ + kTile - 1) / kTile;
  tilesY_ = (height_ + kTile - 1) / kTile;
  depth_.assign(static_cast<size_t>(width_ * height_), 0.0f);
  tileFarthest_.assign(static_cast<size_t>(tilesX_ * tilesY_), 0.0f);
  occluders_ = 0;
}

void OcclusionBuffer::AddOccluder(const Mat4& boxToWorld) {
  if (!active_) return;
  const Mat4 toView = view_ * boxToWorld;
  const glm::mat3 linear(toView);
  if (!(std::abs(glm::determinant(linear)) > 1e-12f)) return;  // flat or broken: hides nothing
  const glm::mat3 normals = glm::transpose(glm::inverse(linear));

  // The faces the camera sees from outside, each as its 1 / depth across the buffer.
  PlaneDepth planes[3];
  int planeCount = 0;
  for (int axis = 0; axis < 3; axis++)
    for (float side : {-1.0f, 1.0f}) {
      Vec3 local(0.0f);
      local[axis] = side;
      Vec3 n = normals * local;
      Vec3 onFace = Vec3(toView * Vec4(local * 0.5f, 1.0f));
      float d = glm::dot(n, onFace);  // the camera is on the outer side when d < 0
      if (!(d < 0.0f) || planeCount == 3) continue;
      // On the plane, along the ray through ndc (x, y): 1 / depth = A x + B y + C.
      float A = n.x / (p00_ * d), B = n.y / (p11_ * d);
      float C = (n.x * p20_ / p00_ + n.y * p21_ / p11_ - n.z) / d;
      // In cell units (x from 0 to width_ across the view).
      planes[planeCount++] = {2.0f * A / static_cast<float>(width_), 2.0f * B / static_cast<float>(height_), C - A - B};
    }
  if (planeCount == 0) return;  // the camera is inside the box

  // The box cut off at the near plane, as points on the buffer; its outline is their hull.
  Vec3 corner[8];
  float depth[8];
  for (int i = 0; i < 8; i++) {
    Vec3 local(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    corner[i] = Vec3(toView * Vec4(local, 1.0f));
    depth[i] = -corner[i].z;
  }
  points_.clear();
  auto project = [&](const Vec3& p) {
    float w = -p.z;
    float x = (p00_ * p.x + p20_ * p.z) / w, y = (p11_ * p.y + p21_ * p.z) / w;
    points_.emplace_back((x + 1.0f) * 0.5f * static_cast<float>(width_),
                         (y + 1.0f) * 0.5f * static_cast<float>(height_));
  };
  for (int i = 0; i < 8; i++) {
    if (depth[i] >= near_) project(corner[i]);
    for (int bit = 1; bit < 8; bit <<= 1) {
      int j = i | bit;
      if (j == i || (depth[i] >= near_) == (depth[j] >= near_)) continue;
      float t = (near_ - depth[i]) / (depth[j] - depth[i]);
      project(corner[i] + (corner[j] - corner[i]) * t);
    }
  }
  ConvexHull(points_, hull_);
  if (hull_.size() < 3) return;
  occluders_++;
  Fill(hull_, planes, planeCount);
}

void OcclusionBuffer::Fill(const std::vector<Vec2>& hull, const PlaneDepth* planes, int planeCount) {
  float top = -std::numeric_limits<float>::max(), bottom = std::numeric_limits<float>::max();
  for (const Vec2& p : hull) {
    top = std::max(top, p.y);
    bottom = std::min(bottom, p.y);
  }
  const int row0 = std::max(0, static_cast<int>(std::floor(bottom)));
  const int row1 = std::min(height_ - 1, static_cast<int>(std::ceil(top)) - 1);
  float planeReach[3];
  for (int k = 0; k < planeCount; k++) planeReach[k] = (std::abs(planes[k].a) + std::abs(planes[k].b)) * 0.5f;
  for (int row = row0; row <= row1; row++) {
    const float yc = static_cast<float>(row) + 0.5f;
    // The cells wholly inside every edge: a span, since the outline is convex.
    double lo = 0.0, hi = width_ - 1;
    for (size_t e = 0; e < hull.size() && lo <= hi; e++) {
      const Vec2& p0 = hull[e];
      const Vec2& p1 = hull[(e + 1) % hull.size()];
      double a = -(static_cast<double>(p1.y) - p0.y), b = static_cast<double>(p1.x) - p0.x;
      double k = b * (yc - p0.y) - a * p0.x - (std::abs(a) + std::abs(b)) * 0.5;  // a xc + k >= 0 inside
      if (a > 1e-9)
        lo = std::max(lo, std::ceil(-k / a - 0.5));
      else if (a < -1e-9)
        hi = std::min(hi, std::floor(-k / a - 0.5));
      else if (k < 0.0)
        hi = -1.0;
    }
    if (lo > hi) continue;
    float* cells = &depth_[static_cast<size_t>(row * width_)];
    for (int x = static_cast<int>(lo); x <= static_cast<int>(hi); x++) {
      const float xc = static_cast<float>(x) + 0.5f;
      // The surface is the farthest of the faces seen; over a cell, the farthest it gets.
      float farthest = std::numeric_limits<float>::max(), nearestBound = std::numeric_limits<float>::max();
      for (int k = 0; k < planeCount; k++) {
        float f = planes[k].a * xc + planes[k].b * yc + planes[k].c;
        farthest = std::min(farthest, f - planeReach[k]);
        nearestBound = std::min(nearestBound, f + planeReach[k]);
      }
      if (nearestBound > nearCover_ || !(farthest > 0.0f)) continue;
      cells[x] = std::max(cells[x], farthest);
    }
  }
}

void OcclusionBuffer::Finish() {
  if (!active_) return;
  for (int ty = 0; ty < tilesY_; ty++)
    for (int tx = 0; tx < tilesX_; tx++) {
      float farthest = std::numeric_limits<float>::max();
      for (int y = ty * kTile; y < std::min(height_, (ty + 1) * kTile); y++)
        for (int x = tx * kTile; x < std::min(width_, (tx + 1) * kTile); x++)
          farthest = std::min(farthest, DepthAt(x, y));
      tileFarthest_[static_cast<size_t>(ty * tilesX_ + tx)] = farthest;
    }
}

bool OcclusionBuffer::MayBeVisible(const Bounds& box) const {
  if (!active_ || occluders_ == 0) return true;
  float nearest = 0.0f;
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  // The corners in view space from the centre and the three half-edges, added up.
  const Vec3 c = Vec3(view_ * Vec4(box.center, 1.0f));
  const Vec3 ax = Vec3(view_[0]) * box.extents.x, ay = Vec3(view_[1]) * box.extents.y,
             az = Vec3(view_[2]) * box.extents.z;
  // The nearest corner first: if it reaches the near plane the box is visible.
  if (-(c.z) - std::abs(ax.z) - std::abs(ay.z) - std::abs(az.z) < near_) return true;
  for (int i = 0; i < 8; i++) {
    const Vec3 p = c + (i & 1 ? ax : -ax) + (i & 2 ? ay : -ay) + (i & 4 ? az : -az);
    const float w = -p.z;
    nearest = std::max(nearest, 1.0f / w);
    float x = (p00_ * p.x + p20_ * p.z) / w, y = (p11_ * p.y + p21_ * p.z) / w;
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  }
  auto cellX = [&](float ndc) {
    return static_cast<int>(std::floor((ndc + 1.0f) * 0.5f * static_cast<float>(width_)));
  };
  auto cellY = [&](float ndc) {
    return static_cast<int>(std::floor((ndc + 1.0f) * 0.5f * static_cast<float>(height_)));
  };
  int cx0 = cellX(x0), cx1 = cellX(x1), cy0 = cellY(y0), cy1 = cellY(y1);
  if (cx1 < 0 || cy1 < 0 || cx0 >= width_ || cy0 >= height_) return true;  // off the view: the view volume decides
  cx0 = std::max(cx0, 0);
  cy0 = std::max(cy0, 0);
  cx1 = std::min(cx1, width_ - 1);
  cy1 = std::min(cy1, height_ - 1);
  const float hiddenBeyond = nearest * (1.0f + kHiddenMargin);
  for (int ty = cy0 / kTile; ty <= cy1 / kTile; ty++)
    for (int tx = cx0 / kTile; tx <= cx1 / kTile; tx++) {
      if (tileFarthest_[static_cast<size_t>(ty * tilesX_ + tx)] > hiddenBeyond) continue;
      for (int y = std::max(cy0, ty * kTile); y <= std::min(cy1, ty * kTile + kTile - 1); y++)
        for (int x = std::max(cx0, tx * kTile); x <= std::min(cx1, tx * kTile + kTile - 1); x++)
          if (!(DepthAt(x, y) > hiddenBeyond)) return true;
    }
  return false;
}

}  // namespace mech
