#pragma once
// How the player likes to look around, applied by every camera that turns with the mouse or the
// right stick: a multiplier on the camera's own sensitivity and whether up is down. One set for
// the process, like the input feed itself.
namespace mech {

struct LookSettings {
  float sensitivity = 1.0f;  // 1 is each camera's tuned speed
  bool invertY = false;      // flips the camera's own invertY

  static LookSettings& Current();
};

}  // namespace mech
