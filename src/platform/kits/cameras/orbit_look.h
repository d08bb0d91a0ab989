#pragma once
// The player's look round a vehicle's chase view: the mouse (while the pointer is captured) and
// the right stick turn the view away from where the rig would put it, as they turn the walking
// forms' camera, with the player's LookSettings (sensitivity, invert Y). Left alone for a moment
// the view swings back behind the vehicle, as driving and flying games do.
#include <string>

namespace mech::kits {

struct OrbitLook {
  float mouseSensitivity = 2.5f;  // degrees per unit of mouse axis, as the walking camera
  float stickSpeedX = 180.0f;     // right stick: degrees per second at full deflection
  float stickSpeedY = 120.0f;
  float minPitch = -20.0f;  // degrees the view may drop below (negative) or rise above its own
  float maxPitch = 45.0f;
  bool invertY = false;
  float recenterDelay = 1.5f;  // seconds without look input before swinging back
  float recenterRate = 3.0f;   // 1/s
  std::string mouseXAxis = "Mouse X", mouseYAxis = "Mouse Y";
  std::string stickXAxis = "RightStickX", stickYAxis = "RightStickY";

  // Degrees from the rig's own view: yaw to the right, pitch up (the camera rises and looks down).
  float yaw = 0.0f;
  float pitch = 0.0f;

  // One frame: `gameDt` turns the stick (a paused game does not spin the view), `realDt` times
  // the swing back. Reads nothing while the game stands still (time scale 0.01 or below).
  void Update(float gameDt, float realDt);
  void Reset() { yaw = pitch = idle_ = 0.0f; }
  bool looking() const { return yaw != 0.0f || pitch != 0.0f; }

 private:
  float idle_ = 0.0f;
};

}  // namespace mech::kits
