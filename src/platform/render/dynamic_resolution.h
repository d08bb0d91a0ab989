#pragma once
// The dynamic-resolution controller: from the real length of each presented frame to the scale
// of the next frame's 3D view, so that the frame holds RenderQuality::targetFrameMs.
//
// It judges the median of the last kWindow frames (one slow frame, a load or a hitch, moves
// nothing), changes the scale at most once per window, and then waits a full window of frames
// drawn at the new scale before it judges again. Within a band around the target it leaves the
// scale alone. A step aims, by the pixel count (frame time taken to grow with the square of the
// scale), at a little under the target when lowering and well under it when raising; since a
// frame is never all pixel work, a step falls short of its aim rather than overshooting, so the
// scale settles from one side instead of swinging about the target.
#include <array>

#include "platform/render/render_quality.h"

namespace mech {

class DynamicResolution {
 public:
  static constexpr int kWindow = 15;           // frames per judgement
  static constexpr double kLowerAbove = 1.03;  // median / target beyond which the scale goes down
  static constexpr double kRaiseBelow = 0.80;  // and below which it goes up
  static constexpr double kLowerAim = 0.95;
  static constexpr double kRaiseAim = 0.88;
  static constexpr float kMaxStep = 0.1f;  // of the scale, per judgement
  static constexpr float kQuantum = 1.0f / 128.0f;

  // One presented frame of `frameMs` real milliseconds; returns the scale to draw the next one at.
  float Update(double frameMs, const RenderQuality& quality);
  float scale() const { return scale_; }
  // Forget the frames seen (after a resize or a scene load, whose frames say nothing about the next).
  void Reset();

  // The bounds the scale keeps to for a quality: [floor, ceiling], ceiling = renderScale.
  static float Ceiling(const RenderQuality& q);
  static float Floor(const RenderQuality& q);

 private:
  double MedianMs() const;
  float scale_ = 1.0f;
  bool started_ = false;
  std::array<double, kWindow> recent_{};
  int count_ = 0;  // frames in recent_ since the last change (at most kWindow)
  int next_ = 0;
};

}  // namespace mech
