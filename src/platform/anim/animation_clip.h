#pragma once
// Keyframed motion of the named parts of a model. A clip animates the local position, rotation
// (Euler degrees, interpolated per axis so that a swing of more than 180 degrees stays a swing)
// and scale of child transforms reached by a path from the animated object, and carries events
// that call a bound operation by name when playback passes their time.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace mech {

enum class ClipProperty { LocalPosition, LocalRotation, LocalScale };
enum class Interpolation { Linear, Smooth };

struct Keyframe {
  float time = 0.0f;
  Vec3 value{0.0f};
};

struct ClipCurve {
  std::string path;  // "" is the animated object itself; "Torso/LeftArm", or a bare part name found anywhere below
  ClipProperty property = ClipProperty::LocalRotation;
  Interpolation interpolation = Interpolation::Linear;
  std::vector<Keyframe> keys;  // sorted by time
  // A relative curve moves the part from its rest value (added to a position, multiplied into a
  // rotation or a scale), so one clip fits models whose parts rest at different places.
  bool relative = false;

  Vec3 Evaluate(float t) const;
};

struct ClipEvent {
  float time = 0.0f;
  std::string function;  // a bound operation of a component on the animated object
  std::any argument;     // empty, int, float or std::string
};

class AnimationClip {
 public:
  AnimationClip(std::string name, float length, bool loop);
  static std::shared_ptr<AnimationClip> Create(std::string name, float length, bool loop = false);

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  bool loop() const { return loop_; }
  const std::vector<ClipCurve>& curves() const { return curves_; }
  const std::vector<ClipEvent>& events() const { return events_; }

  // Builders. Keys are sorted on insertion; the clip's length grows to cover its last key.
  AnimationClip& Curve(std::string path, ClipProperty property, std::vector<Keyframe> keys,
                       Interpolation interpolation = Interpolation::Smooth, bool relative = false);
  AnimationClip& Rotation(std::string path, std::vector<Keyframe> keys, Interpolation i = Interpolation::Smooth) {
    return Curve(std::move(path), ClipProperty::LocalRotation, std::move(keys), i);
  }
  AnimationClip& Position(std::string path, std::vector<Keyframe> keys, Interpolation i = Interpolation::Smooth) {
    return Curve(std::move(path), ClipProperty::LocalPosition, std::move(keys), i);
  }
  AnimationClip& Scale(std::string path, std::vector<Keyframe> keys, Interpolation i = Interpolation::Smooth) {
    return Curve(std::move(path), ClipProperty::LocalScale, std::move(keys), i);
  }
  // Moves a part by these offsets from where it rests.
  AnimationClip& PositionOffset(std::string path, std::vector<Keyframe> keys, Interpolation i = Interpolation::Smooth) {
    return Curve(std::move(path), ClipProperty::LocalPosition, std::move(keys), i, true);
  }
  AnimationClip& Event(float time, std::string function, std::any argument = {});
  // Text arguments are kept as std::string, which is what bound operations take.
  AnimationClip& Event(float time, std::string function, const char* text) {
    return Event(time, std::move(function), std::any(std::string(text)));
  }

  // Clip-local time of a playback time: wrapped for loops, clamped otherwise.
  float LocalTime(double playbackTime) const;
  // Events whose playback time lies in [from, to); a clip that does not loop also gives the events
  // at its very end once `to` reaches it. Loops are walked so that each pass fires again.
  void EventsBetween(double from, double to, std::vector<const ClipEvent*>& out) const;

 private:
  std::string name_;
  float length_;
  bool loop_;
  std::vector<ClipCurve> curves_;
  std::vector<ClipEvent> events_;
};

using AnimationClipPtr = std::shared_ptr<AnimationClip>;

}  // namespace mech
