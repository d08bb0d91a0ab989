#pragma once
// The game's clocks, read the way gameplay code reads them. deltaTime is the game (scaled) delta,
// and inside FixedUpdate it is the fixed step.
#include <cstdint>

namespace mech {

struct TimeState {
  double realDelta = 0.0;  // clamped real seconds of this frame
  double gameDelta = 0.0;  // realDelta * timeScale
  double gameTime = 0.0;   // game clock
  double realTime = 0.0;   // real clock since start
  double timeScale = 1.0;
  double fixedDelta = 0.02;  // game seconds per physics step
  double fixedTime = 0.0;    // game clock at the last fixed step
  double fixedAccumulator = 0.0;
  double maximumDelta = 1.0 / 3.0;
  uint64_t frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();  // game clock
  static double timeAsDouble();
  static float unscaledTime();  // real clock
  static float realtimeSinceStartup() { return unscaledTime(); }
  static float timeScale();
  static void SetTimeScale(float scale);
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float step);
  static uint64_t frameCount();
  static float fixedTime();
};

}  // namespace mech
