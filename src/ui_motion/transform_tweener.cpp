/*
 * Enabling cancels the tweens on this transform, writes startVector into the scale, local position
 * or local angles, and starts one tween to endVector. Delay, ease and loop count are applied in
 * one place after the switch, and completion invokes OnCompleted.
 */
#include "ui_motion/transform_tweener.h"

#include "platform/core/binding_json.h"

namespace mech {

void TransformTweener::Bind(TypeBinder<TransformTweener>& b) {
  b.Field("tweenType", &TransformTweener::tweenType)
      .Field("isLoop", &TransformTweener::isLoop)
      .Field("isSound", &TransformTweener::isSound)
      .Field("delay", &TransformTweener::delay)
      .Field("duration", &TransformTweener::duration)
      .Field("startVector", &TransformTweener::startVector)
      .Field("endVector", &TransformTweener::endVector)
      .Field("loopType", &TransformTweener::loopType)
      .Field("rotateMode", &TransformTweener::rotateMode)
      .Field("ease", &TransformTweener::ease);
}

void TransformTweener::OnEnable() {
  Transform& t = transform();
  // This has to come before the start value is written, or an older tween could overwrite it and
  // compete with the new one.
  Tween::Kill(&t, false);
  Tween tween;
  switch (tweenType) {
    case TweenType::Scale:
      t.SetLocalScale(startVector);
      tween = Tween::Scale(t, endVector, duration);
      break;
    case TweenType::Position:
      // Both vectors are local, so the motion is relative to the parent and moves along with it.
      t.SetLocalPosition(startVector);
      tween = Tween::LocalMove(t, endVector, duration, /*snapping=*/false);
      break;
    case TweenType::Rotation:
      t.SetLocalEulerAngles(startVector);
      tween = Tween::LocalRotate(t, endVector, duration, rotateMode);
      break;
  }
  tween.SetEase(ease).SetDelay(delay).SetUpdate(true).SetLoops(isLoop ? -1 : 1).SetOwner(this).OnComplete([this] {
    OnCompleted.Invoke();
  });
}

}  // namespace mech
