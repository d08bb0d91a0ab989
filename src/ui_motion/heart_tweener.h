#pragma once
// A UI element that breathes: it squeezes on one axis, then the other, and back, forever, on real
// time.
#include "platform/core/runtime.h"
#include "platform/ui/rect_transform.h"

namespace mech {

class HeartTweener : public Behaviour {
  MECH_COMPONENT(HeartTweener, Behaviour)

 public:
  HeartTweener() { SetThinks(false); }

  float startScale = 0.95f;
  float heartValue = 0.06f;
  Ref<RectTransform> myTransform;

  void OnEnable() override;
  static void Bind(TypeBinder<HeartTweener>& b);
};

}  // namespace mech
