/*
 * Enabling sets the rest angle and starts two independent motions, a wiggle that keeps renewing
 * itself and an endless scale pulse. Without a RectTransform neither starts.
 */
#include "ui_motion/vibrator.h"

#include "platform/core/binding_json.h"
#include "platform/tween/tweens.h"

namespace mech {

void Vibrator::Bind(TypeBinder<Vibrator>& b) { b.Op("Animate", &Vibrator::Animate).Op("Scale", &Vibrator::Scale); }

void Vibrator::OnEnable() {
  myTransform = Ref<RectTransform>(GetComponent<RectTransform>());
  if (!myTransform) return;
  transform().SetEulerAngles({0.0f, 0.0f, kRestAngle});
  Animate(0.0f);
  Scale();
}

void Vibrator::OnDisable() {
  if (myTransform) Tween::Kill(myTransform.get(), false);
}

// Each wiggle queues the next one as it starts, so kWiggleEvery is counted from start to start and
// has to cover all kSwings swings, or two wiggles would overlap.
void Vibrator::Animate(float delay) {
  if (!myTransform) return;
  // An even number of yoyo swings ends back on the rest angle, where the next wiggle starts.
  Tween::Rotate(transform(), {0.0f, 0.0f, kSwingAngle}, kSwingSeconds, RotateMode::Fast)
      .SetLoops(kSwings, LoopType::Yoyo)
      .SetDelay(delay)
      .SetOwner(this)
      .OnStart([this] { Animate(kWiggleEvery); });
}

void Vibrator::Scale() {
  if (!myTransform) return;
  Tween::Scale(transform(), Vec3(kPulseScale), kPulseSeconds).SetLoops(-1, LoopType::Yoyo).SetOwner(this);
}

}  // namespace mech
