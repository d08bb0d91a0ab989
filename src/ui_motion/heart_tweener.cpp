/*
 * Each enable puts the object at startScale and starts one endless two-step scale sequence that
 * this component owns. Without a RectTransform it does nothing.
 */
#include "ui_motion/heart_tweener.h"

#include "platform/core/binding_json.h"
#include "platform/tween/tweens.h"

namespace mech {

void HeartTweener::Bind(TypeBinder<HeartTweener>& b) {
  b.Field("startScale", &HeartTweener::startScale)
      .Field("heartValue", &HeartTweener::heartValue)
      .Field("myTransform", &HeartTweener::myTransform);
}

void HeartTweener::OnEnable() {
  myTransform = Ref<RectTransform>(GetComponent<RectTransform>());
  if (!myTransform) return;
  Transform& t = transform();
  // With the defaults, s is 0.95 and squeezed is 0.89, so the scale goes to (0.95, 0.89, 0.95) and
  // then to (0.89, 0.95, 0.95).
  const float s = startScale, squeezed = startScale - heartValue;
  t.SetLocalScale(Vec3(s));
  TweenSequence beat = TweenSequence::Create();
  beat.Append(Tween::Scale(t, Vec3(s, squeezed, s), 1.0f))
      .Append(Tween::Scale(t, Vec3(squeezed, s, s), 1.0f))
      .SetLoops(-1, LoopType::Yoyo)
      .SetUpdate(true)
      .SetTarget(t)
      .SetOwner(this);
}

}  // namespace mech
