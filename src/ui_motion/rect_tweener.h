#pragma once
// Moves a UI element from a start to an end value (scale, anchored position or rotation) each time
// it is enabled, on real time so that a frozen game still animates its screens. The cutscene bars
// switch motions by enabling one of two of these and disabling the other.
#include "platform/core/runtime.h"
#include "platform/tween/tweens.h"
#include "platform/ui/rect_transform.h"

namespace mech {

class RectTweener : public Behaviour {
  MECH_COMPONENT(RectTweener, Behaviour)

 public:
  enum class TweenType { Scale = 0, Position = 1, Rotation = 2 };

  RectTweener() { SetThinks(false); }

  TweenType tweenType = TweenType::Scale;
  bool isLoop = false;
  bool isSound = false;  // the whoosh when the motion ends
  float delay = 0.0f;
  float duration = 1.0f;
  Vec3 startVector{0.0f};
  Vec3 endVector{0.0f};
  // Carried for the scenes but not applied: endless repeats restart from startVector, which is
  // what the menus' looping motions were laid out for.
  LoopType loopType = LoopType::Restart;
  RotateMode rotateMode = RotateMode::Fast;
  Ease ease = Ease::Linear;
  Ref<RectTransform> rect;

  // The whoosh of the scene's controller: the main menu's, else the gameplay scene's, else none.
  void PlaySound();

  void OnEnable() override;
  static void Bind(TypeBinder<RectTweener>& b);
};

}  // namespace mech

MECH_ENUM_NAMES(mech::RectTweener::TweenType, "Scale", "Position", "Rotation")
