/*
 * On each enable, finds the Animation on its own object, sets the clip's speed and plays it;
 * without either one it does nothing.
 */
#include "ui_motion/animation_speed_controller.h"

#include "platform/core/binding_json.h"

namespace mech {

void AnimationSpeedController::Bind(TypeBinder<AnimationSpeedController>& b) {
  b.Field("speed", &AnimationSpeedController::speed)
      .Field("animationComponent", &AnimationSpeedController::animationComponent)
      .ReadOnly("animationClip",
                [](AnimationSpeedController& c) { return c.animationClip ? c.animationClip->name() : std::string(); });
}

void AnimationSpeedController::OnEnable() {
  // Looked up afresh each time, so a value bound to this field earlier is replaced.
  animationComponent = Ref<Animation>(GetComponent<Animation>());
  if (!animationComponent || !animationClip) return;
  animationComponent->SetSpeed(animationClip->name(), speed);
  animationComponent->Play(animationClip->name());
}

}  // namespace mech
