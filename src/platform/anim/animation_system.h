#pragma once
// Advances every enabled Animator and legacy Animation once a frame, after Update and the timed
// sequences, so that the pose drawn is the one gameplay asked for in this frame.
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/ref.h"

namespace mech {

class Animator;
class Animation;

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

  void Step();

 private:
  Engine& engine_;
  int hook_;
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<Animation>> legacy_;
};

}  // namespace mech
