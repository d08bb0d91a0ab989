#pragma once
// Plays one legacy clip of its object's Animation at a chosen speed each time the object becomes
// active.
#include "platform/anim/animation_clip.h"
#include "platform/anim/legacy_animation.h"
#include "platform/core/runtime.h"

namespace mech {

class AnimationSpeedController : public Behaviour {
  MECH_COMPONENT(AnimationSpeedController, Behaviour)

 public:
  AnimationSpeedController() { SetThinks(false); }

  AnimationClipPtr animationClip;  // played by its name
  float speed = 1.0f;
  Ref<Animation> animationComponent;

  void OnEnable() override;
  static void Bind(TypeBinder<AnimationSpeedController>& b);
};

}  // namespace mech
