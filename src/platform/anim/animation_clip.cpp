/*
 * Builds keyframed clips, samples their curves and finds the events a stretch of playback passes.
 * Curve and Event keep their lists sorted by time, and Evaluate relies on that order for its
 * search. Playback time runs on without wrapping: LocalTime folds it into the clip for sampling,
 * while EventsBetween takes it unfolded so it can tell one pass of a loop from the next.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace mech {

namespace {
// Cubic Hermite between two keys with tangents from their neighbours (Catmull-Rom on uneven
// spacing); the first and last keys have flat tangents so that poses settle at the ends.
Vec3 Tangent(const std::vector<Keyframe>& k, size_t i) {
  if (i == 0 || i + 1 >= k.size()) return Vec3(0.0f);
  float span = k[i + 1].time - k[i - 1].time;
  return span > 0.0f ? (k[i + 1].value - k[i - 1].value) / span : Vec3(0.0f);
}
}  // namespace

Vec3 ClipCurve::Evaluate(float t) const {
  if (keys.empty()) return Vec3(0.0f);
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The tests above leave t strictly between the first and last key, so the first key later than t
  // exists and has one before it.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  size_t i1 = static_cast<size_t>(it - keys.begin());
  size_t i0 = i1 - 1;
  const Keyframe& a = keys[i0];
  const Keyframe& b = keys[i1];
  float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  float u = (t - a.time) / span;
  if (interpolation == Interpolation::Linear) return a.value + (b.value - a.value) * u;
  float u2 = u * u, u3 = u2 * u;
  float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
  // Tangents are per second while u runs from 0 to 1, so each is multiplied by the span.
  return h00 * a.value + h10 * span * Tangent(keys, i0) + h01 * b.value + h11 * span * Tangent(keys, i1);
}

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(std::max(length, 0.0f)), loop_(loop) {}

std::shared_ptr<AnimationClip> AnimationClip::Create(std::string name, float length, bool loop) {
  return std::make_shared<AnimationClip>(std::move(name), length, loop);
}

AnimationClip& AnimationClip::Curve(std::string path, ClipProperty property, std::vector<Keyframe> keys,
                                    Interpolation interpolation, bool relative) {
  // Stable, so keys sharing a time keep the order given; from that time on the later one applies,
  // which makes a jump.
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  // Has to come before the keys are moved into the curve.
  if (!keys.empty()) length_ = std::max(length_, keys.back().time);
  curves_.push_back({std::move(path), property, interpolation, std::move(keys), relative});
  return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string function, std::any argument) {
  events_.push_back({time, std::move(function), std::move(argument)});
  std::stable_sort(events_.begin(), events_.end(),
                   [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  return *this;
}

float AnimationClip::LocalTime(double playbackTime) const {
  if (length_ <= 0.0f) return 0.0f;
  if (!loop_) return static_cast<float>(std::clamp(playbackTime, 0.0, static_cast<double>(length_)));
  double wrapped = std::fmod(playbackTime, static_cast<double>(length_));
  // fmod keeps the sign: -0.5 in a 2 s clip gives -0.5, which becomes 1.5.
  if (wrapped < 0) wrapped += length_;
  return static_cast<float>(wrapped);
}

// The pointers added to `out` refer to the clip's own list, so adding an event can invalidate
// them.
void AnimationClip::EventsBetween(double from, double to, std::vector<const ClipEvent*>& out) const {
  if (events_.empty() || to <= from) return;
  if (!loop_ || length_ <= 0.0f) {
    bool reachedEnd = to >= length_;
    for (const auto& e : events_)
      if (e.time >= from && (e.time < to || (reachedEnd && e.time <= length_))) out.push_back(&e);
    return;
  }
  // A long frame on a short loop would fire each pass; a handful of passes is plenty.
  auto first = static_cast<long long>(std::floor(from / length_));
  // At most nine passes are walked, from first to first + 8.
  auto last = std::min(static_cast<long long>(std::floor(to / length_)), first + 8);
  for (long long pass = first; pass <= last; pass++)
    for (const auto& e : events_) {
      // With a length of 2 and an event at 0.5, the window [3.9, 4.6) covers passes 1 and 2; 2.5
      // is too early, 4.5 fires.
      double at = static_cast<double>(pass) * length_ + e.time;
      if (at >= from && at < to) out.push_back(&e);
    }
}

}  // namespace mech
