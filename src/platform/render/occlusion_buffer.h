#pragma once
// A small depth buffer on the CPU for one camera pass: the big solid boxes of the scene (building
// masses) are drawn into it, and a renderer whose world box lies wholly behind what they cover is
// not drawn at all. It answers conservatively, so that nothing visible is ever left out:
//  - an occluder covers a cell only where it covers the whole cell, at the farthest depth it has
//    anywhere in the cell, and only where its surface lies beyond the near plane (nearer, the
//    real surface is clipped and the view looks through it);
//  - a box is hidden only if its nearest point is behind the stored depth in every cell its
//    screen rectangle touches; a box with a corner nearer than the near plane is always visible.
// Depths are kept as 1 / view depth (affine across the screen over a plane), larger is nearer,
// 0 is empty. Perspective views only: with an orthographic one every box is visible.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace mech {

class OcclusionBuffer {
 public:
  static constexpr int kWidth = 256;
  static constexpr int kTile = 8;  // cells a side of the tiles whose farthest depth is kept

  // Starts a pass with the camera's view and projection matrices (the view maps world to a space
  // looking down -Z; the projection is a perspective one) and its near plane distance. `aspect`
  // (width over height) sets the buffer's height: kWidth across, the view's shape kept.
  void Begin(const Mat4& view, const Mat4& projection, float nearClip, float aspect);
  // Draws a solid box: the cube from -0.5 to 0.5 on each axis carried into the world by
  // `boxToWorld`. A box round the camera hides nothing.
  void AddOccluder(const Mat4& boxToWorld);
  // Once every occluder is in: keeps each tile's farthest depth for quick answers.
  void Finish();
  // Whether any part of the world box may show past the occluders.
  bool MayBeVisible(const Bounds& worldBox) const;

  bool active() const { return active_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The stored 1 / depth of cell (x, y), y up from the bottom of the view; 0 where nothing covers.
  float DepthAt(int x, int y) const { return depth_[static_cast<size_t>(y * width_ + x)]; }
  int occluders() const { return occluders_; }

 private:
  struct PlaneDepth {
    float a, b, c;  // 1 / depth at the cell centre (x, y) is a x + b y + c
  };
  void Fill(const std::vector<Vec2>& hull, const PlaneDepth* planes, int planeCount);

  Mat4 view_{1.0f};
  float p00_ = 1.0f, p11_ = 1.0f, p20_ = 0.0f, p21_ = 0.0f;
  float near_ = 0.3f;
  float nearCover_ = 1.0f;  // 1 / depth beyond which (nearer than) a surface covers nothing
  int width_ = kWidth, height_ = kWidth / 2;
  int tilesX_ = 0, tilesY_ = 0;
  bool active_ = false;
  int occluders_ = 0;
  std::vector<float> depth_;
  std::vector<float> tileFarthest_;
  std::vector<Vec2> points_, hull_;  // scratch
};

}  // namespace mech
