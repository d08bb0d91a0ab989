/*
 * Turns the object each frame by rot times speed times the unscaled frame time: with 90 on one
 * axis, speed 2 and a 0.02 s frame, that is 3.6 degrees.
 */
#include "ui_motion/rotate.h"

#include "platform/core/binding_json.h"

namespace mech {

void Rotate::Bind(TypeBinder<Rotate>& b) {
  b.Field("rot", &Rotate::rot)
      .Field("speed", &Rotate::speed)
      .ReadOnly("stopped", [](Rotate& r) { return r.isStopped(); })
      .Op("StopRotation", &Rotate::StopRotation);
}

void Rotate::Update() {
  if (stopped) return;
  transform().Rotate(rot * speed * Time::unscaledDeltaTime(), /*worldSpace=*/false);
}

}  // namespace mech
