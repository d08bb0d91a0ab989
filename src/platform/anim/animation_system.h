#pragma once
// Advances every enabled Animator and legacy Animation once a frame, after Update and the timed
// sequences, so that the pose drawn is the one gameplay asked for in this frame.
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace mech {

class Animator;
class Animation;

// How often an animator far from the focus (where the player looks from) poses its model. Its
// clock, events and transitions still run every frame; only the parts' pose, the dearer half of a
// frame's animation, is worked out on every farStride-th frame beyond farDistance and every
// veryFarStride-th beyond veryFarDistance, the animators taking turns in the order they first
// registered. The pose is always the one of its current time, so nothing drifts.
struct AnimationPoseRate {
  float farDistance = 40.0f;
  int farStride = 2;
  float veryFarDistance = 120.0f;
  int veryFarStride = 4;
};

class AnimationSystem : public EngineSystem {
 public:
  static constexpr int kHookOrder = 300;  // after tweens and navigation in the same phase

  explicit AnimationSystem(Engine& engine);
  ~AnimationSystem() override;

  void Register(Animator* a);
  void Unregister(Animator* a);
  void Register(Animation* a);
  void Unregister(Animation* a);
  size_t animatorCount() const { return animators_.size(); }

  // Where the player looks from, asked once a frame; without one every animator poses every frame.
  void SetFocus(std::function<std::optional<Vec3>()> focus) { focus_ = std::move(focus); }
  void SetPoseRate(const AnimationPoseRate& rate) { poseRate_ = rate; }
  const AnimationPoseRate& poseRate() const { return poseRate_; }
  // Every how many frames an animator at this distance from the focus poses its model.
  int StrideAt(float distanceToFocus) const;
  // Whether the animator that registered `turn`-th poses on frame `frame` at `stride`.
  static bool PoseDue(uint64_t turn, uint64_t frame, int stride) {
    return stride <= 1 || (turn + frame) % static_cast<uint64_t>(stride) == 0;
  }

  void Step();

 private:
  Engine& engine_;
  int hook_;
  std::function<std::optional<Vec3>()> focus_;
  AnimationPoseRate poseRate_;
  uint64_t frame_ = 0;
  uint64_t nextTurn_ = 0;
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<Animation>> legacy_;
};

}  // namespace mech
