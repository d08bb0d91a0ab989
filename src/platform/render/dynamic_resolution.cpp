/*
 * Update pulls the stored scale into the range given by Floor and Ceiling, writes the frame time
 * into a ring, and once the ring is full compares its median with the target to choose a step.
 * Reset only zeroes the counters: old times stay in the array, but a full window of new ones
 * overwrites them before the next median is taken.
 */
#include "platform/render/dynamic_resolution.h"

#include <algorithm>
#include <cmath>

namespace mech {

float DynamicResolution::Ceiling(const RenderQuality& q) {
  // NaN would pass straight through std::clamp, so non-finite settings are replaced first.
  float s = std::isfinite(q.renderScale) ? q.renderScale : 1.0f;
  return std::clamp(s, RenderQuality::kMinRenderScale, 1.0f);
}

float DynamicResolution::Floor(const RenderQuality& q) {
  float f = std::isfinite(q.minDynamicScale) ? q.minDynamicScale : RenderQuality::kMinRenderScale;
  return std::min(std::clamp(f, RenderQuality::kMinRenderScale, 1.0f), Ceiling(q));
}

void DynamicResolution::Reset() {
  count_ = 0;
  next_ = 0;
}

double DynamicResolution::MedianMs() const {
  // nth_element reorders what it works on, and next_ relies on the ring's order to overwrite the
  // oldest time, hence the copy.
  std::array<double, kWindow> sorted = recent_;
  auto mid = sorted.begin() + kWindow / 2;
  std::nth_element(sorted.begin(), mid, sorted.end());
  return *mid;
}

float DynamicResolution::Update(double frameMs, const RenderQuality& q) {
  const float ceiling = Ceiling(q), floor = Floor(q);
  if (!q.dynamicResolution) {
    scale_ = ceiling;
    started_ = false;
    Reset();
    return scale_;
  }
  if (!started_) {
    scale_ = ceiling;  // start sharp; the first judgement lowers it if need be
    started_ = true;
  }
  scale_ = std::clamp(scale_, floor, ceiling);  // the player may have moved the bounds
  if (!std::isfinite(frameMs) || frameMs < 0.0) return scale_;
  recent_[static_cast<size_t>(next_)] = frameMs;
  next_ = (next_ + 1) % kWindow;
  if (++count_ < kWindow) return scale_;

  const double target = std::isfinite(q.targetFrameMs) && q.targetFrameMs > 0.0f ? q.targetFrameMs : 1000.0 / 60.0;
  const double ratio = MedianMs() / target;
  double aim = 0.0;
  if (ratio > kLowerAbove && scale_ > floor)
    aim = kLowerAim;
  else if (ratio < kRaiseBelow && scale_ < ceiling)
    aim = kRaiseAim;
  if (aim == 0.0) {
    // One short of full, so the next valid frame completes the window again.
    count_ = kWindow - 1;  // keep judging frame by frame over the sliding window
    return scale_;
  }
  // With ratio 1.25 at scale 1.0, sqrt(0.95 / 1.25) wants about 0.87; the step limit makes that
  // 0.9, and rounding to 128ths gives 115/128, about 0.898.
  float wanted = scale_ * static_cast<float>(std::sqrt(aim / std::max(ratio, 1e-3)));
  wanted = std::clamp(wanted, scale_ - kMaxStep, scale_ + kMaxStep);
  wanted = std::round(wanted / kQuantum) * kQuantum;
  float next = std::clamp(wanted, floor, ceiling);
  if (next != scale_) {
    scale_ = next;
    Reset();  // judge the new scale by frames drawn at it
  } else {
    count_ = kWindow - 1;
  }
  return scale_;
}

}  // namespace mech
