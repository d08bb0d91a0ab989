#pragma once
// Waits for a clip to play out, then hands over to the next objects and hides its own object.
// Just before the hand-over it asks the gameplay controller for a short fade; at the last enemy
// of a level it can also take over from the last-bullet camera with a camera of its own. Without
// a gameplay controller in the scene it only hands over. The waits are real time and belong to no
// scene object.
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/core/runtime.h"

namespace mech {

class EnableObjectAfterAnimation : public Behaviour {
  MECH_COMPONENT(EnableObjectAfterAnimation, Behaviour)

 public:
  EnableObjectAfterAnimation() { SetThinks(false); }

  AnimationClipPtr waitingClip;  // its length is the wait
  std::vector<Ref<GameObject>> activatingObjects;
  Ref<GameObject> cameraObject;  // optional

  static constexpr float kFadeLead = 0.2f;  // the fade starts this long before the hand-over
  static constexpr float kFadeDuration = 0.35f;

  void OnEnable() override;
  static void Bind(TypeBinder<EnableObjectAfterAnimation>& b);

 private:
  void HandOver();
};

}  // namespace mech
