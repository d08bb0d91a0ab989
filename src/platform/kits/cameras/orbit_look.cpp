/*
 * Turns mouse and stick input into yaw and pitch offsets that a camera rig adds to its own view,
 * and lets them decay to zero after a spell without input; rigs call Reset before Update when they
 * snap.
 */
#include "platform/kits/cameras/orbit_look.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/input/look_settings.h"
#include "platform/kits/controllers/kit_input.h"

namespace mech::kits {

void OrbitLook::Update(float gameDt, float realDt) {
  const bool running = Time::timeScale() > 0.01f;
  const bool mouse = running && CursorCaptured();
  const float mx = mouse ? Axis(mouseXAxis) : 0.0f, my = mouse ? Axis(mouseYAxis) : 0.0f;
  const float sx = running ? Axis(stickXAxis) : 0.0f, sy = running ? Axis(stickYAxis) : 0.0f;
  const LookSettings& preference = LookSettings::Current();
  const float dYaw = (mx * mouseSensitivity + sx * stickSpeedX * gameDt) * preference.sensitivity;
  const float dPitch = (my * mouseSensitivity + sy * stickSpeedY * gameDt) * preference.sensitivity;
  // Up on the mouse or stick looks up: the camera drops. Inverted, it rises.
  yaw = DeltaAngle(0.0f, yaw + dYaw);
  pitch = std::clamp(pitch + ((invertY != preference.invertY) ? dPitch : -dPitch), minPitch, maxPitch);
  if (!running) return;  // a paused view stays where the player left it
  if (std::abs(mx) + std::abs(my) + std::abs(sx) + std::abs(sy) > 0.01f) {
    idle_ = 0.0f;
    return;
  }
  idle_ += realDt;
  if (idle_ <= recenterDelay) return;
  // At rate 3, one second leaves about 5%: 40 degrees become 2.
  const float keep = std::exp(-recenterRate * realDt);
  yaw *= keep;
  pitch *= keep;
  // Decay alone only approaches zero, which looking() tests for exactly.
  if (std::abs(yaw) < 0.05f && std::abs(pitch) < 0.05f) yaw = pitch = 0.0f;
}

}  // namespace mech::kits
