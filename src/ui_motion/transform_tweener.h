#pragma once
// Moves a scene object's own transform from a start to an end value (scale, local position or
// rotation) each time it is enabled, on real time, and runs the scene's actions when it ends.
#include "platform/core/runtime.h"
#include "platform/tween/tweens.h"
#include "platform/ui/ui_event.h"

namespace mech {

class TransformTweener : public Behaviour {
  MECH_COMPONENT(TransformTweener, Behaviour)

 public:
  enum class TweenType { Scale = 0, Position = 1, Rotation = 2 };

  TransformTweener() { SetThinks(false); }

  TweenType tweenType = TweenType::Scale;
  bool isLoop = false;
  bool isSound = false;  // kept for the scenes; a transform's motion makes no sound
  float delay = 0.0f;
  float duration = 0.0f;
  Vec3 startVector{0.0f};
  Vec3 endVector{0.0f};
  // Carried but not applied, as for RectTweener: endless repeats restart from startVector.
  LoopType loopType = LoopType::Restart;
  RotateMode rotateMode = RotateMode::Fast;
  Ease ease = Ease::Linear;
  UiEvent OnCompleted;

  void OnEnable() override;
  static void Bind(TypeBinder<TransformTweener>& b);
};

}  // namespace mech

MECH_ENUM_NAMES(mech::TransformTweener::TweenType, "Scale", "Position", "Rotation")
