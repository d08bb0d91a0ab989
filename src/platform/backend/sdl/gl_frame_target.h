#pragma once
// The offscreen target the 3D view is drawn into when it is drawn below the window's resolution:
// a colour and depth framebuffer sized for the highest scale in use, of which a frame fills the
// lower-left corner at its own scale and is then stretched (filtered) over the window. The UI is
// painted afterwards straight into the window, so it stays sharp.
#include "platform/render/render_quality.h"

namespace mech::gl {

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

// The 3D view's size in pixels for a window and a scale: the scale is held to
// [RenderQuality::kMinRenderScale, 1] (anything else, or not a number, counts as 1), each side is
// rounded and at least one pixel.
PixelSize ScaledViewSize(int windowWidth, int windowHeight, float scale);

// Whether stretching `view` over `window` can take the nearest texel instead of blending four: when
// the window is a whole number of views across and down (half resolution of an even window), each
// view pixel becomes a block of window pixels and nothing is lost but the blur. On a CPU rasteriser
// the blended stretch of a full window costs a tenth of a frame and the nearest one next to nothing.
bool StretchesByWholePixels(PixelSize view, PixelSize window);

class FrameTarget {
 public:
  FrameTarget() = default;
  ~FrameTarget();
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;

  // Makes sure the target holds at least `size` (reallocating only when it does not: the caller asks
  // for the largest view it may draw, so dynamic resolution moving within it costs nothing); false
  // when the driver refuses the framebuffer (draw into the window then). Leaves the window bound.
  bool Reserve(PixelSize size);
  // Reserve, then bind the target for drawing.
  bool Bind(PixelSize size);
  // Stretches the lower-left `view` of the target over the window's `window` and binds the window.
  void Resolve(PixelSize view, PixelSize window) const;
  PixelSize capacity() const { return capacity_; }

 private:
  void Release();
  unsigned int fbo_ = 0, color_ = 0, depth_ = 0;
  PixelSize capacity_;
};

}  // namespace mech::gl
