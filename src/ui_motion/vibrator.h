#pragma once
// The wiggle-and-pulse of a UI badge: a quick rock between -15 and 15 degrees (ten swings of
// 0.075 s) that starts again every 1.5 s, over a slow pulse between scale 1 and 1.1. Both stop when
// the badge goes inactive and start over from -15 degrees when it is back.
#include "platform/core/runtime.h"
#include "platform/ui/rect_transform.h"

namespace mech {

class Vibrator : public Behaviour {
  MECH_COMPONENT(Vibrator, Behaviour)

 public:
  Vibrator() { SetThinks(false); }

  static constexpr float kRestAngle = -15.0f;
  static constexpr float kSwingAngle = 15.0f;
  static constexpr float kSwingSeconds = 0.075f;
  static constexpr int kSwings = 10;
  static constexpr float kWiggleEvery = 1.5f;
  static constexpr float kPulseScale = 1.1f;
  static constexpr float kPulseSeconds = 1.0f;

  // A wiggle after `delay` seconds; when it starts it schedules the next one.
  void Animate(float delay);
  void Scale();

  void OnEnable() override;
  void OnDisable() override;
  static void Bind(TypeBinder<Vibrator>& b);

 private:
  Ref<RectTransform> myTransform;
};

}  // namespace mech
