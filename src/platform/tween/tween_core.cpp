#include "platform/tween/tween_core.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mech {

int TweenCore::EffectiveLoops() const {
  // Endless repeats of nothing would never end, and a sequence needs a length for each part.
  if (loops < 0 && (duration <= 0.0f || inSequence)) return 1;
  return loops;
}

double TweenCore::TotalDuration() const {
  int lp = EffectiveLoops();
  if (lp < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(delay) + static_cast<double>(duration) * lp;
}

static float LoopShare(LoopType type, int loop, double local) {
  bool forward = type != LoopType::Yoyo || loop % 2 == 0;
  return static_cast<float>(forward ? local : 1.0 - local);
}

// Frame deltas add up with rounding errors: ten frames of 0.1 s must make one second.
static constexpr double kTimeSlack = 1e-9;

void TweenCore::Goto(double pos) {
  if (killed) return;
  position = pos;
  if (pos + kTimeSlack < delay) {
    if (!startedUp) return;
    // Only a sequence playing backwards comes here after the start: show the start value again.
    completedLoops = 0;
    completed = false;
    Render(LoopShare(loopType, 0, 0.0));
    return;
  }
  if (!startedUp) {
    startedUp = true;
    Startup();
  }
  if (!startFired) {
    startFired = true;
    Fire(onStart);
    if (killed) return;
  }

  double t = std::max(0.0, pos - delay);
  int lp = EffectiveLoops();
  bool finished = false;
  int loop = 0;
  double local = 0.0;
  if (duration <= 0.0f || (lp >= 0 && t + kTimeSlack >= static_cast<double>(duration) * lp)) {
    finished = true;
    loop = lp - 1;
    local = 1.0;
  } else {
    loop = static_cast<int>(std::floor((t + kTimeSlack) / duration));
    local = std::max(0.0, t / duration - loop);
  }

  if (loop < completedLoops) completedLoops = loop;  // moved backwards inside a sequence
  // A very short loop against a long frame: skip the plays nobody could see.
  if (loop - completedLoops > 64) completedLoops = loop - 64;
  while (completedLoops < loop) {
    Render(LoopShare(loopType, completedLoops, 1.0));
    completedLoops++;
    Fire(onStepComplete);
    if (killed) return;
    if (loopType == LoopType::Restart) Rewind();
  }
  Render(LoopShare(loopType, loop, local));
  Fire(onUpdate);
  if (killed) return;
  if (finished && !completed) {
    completed = true;
    completedLoops = std::max(lp, 1);
    Fire(onStepComplete);
    if (killed) return;
    Fire(onComplete);
  } else if (!finished) {
    completed = false;
  }
}

void TweenCore::CompleteNow() {
  if (completed || killed || !TargetAlive()) return;
  if (EffectiveLoops() >= 0) {
    Goto(TotalDuration());
    return;
  }
  // Endless: stand at the end of a forward play and call it complete.
  if (!startedUp) {
    startedUp = true;
    Startup();
  }
  if (!startFired) {
    startFired = true;
    Fire(onStart);
  }
  Render(1.0f);
  completed = true;
  Fire(onComplete);
}

void TweenCore::Kill(bool complete) {
  if (killed) return;
  if (complete) CompleteNow();
  if (killed) return;  // an action on the way killed it already
  killed = true;
  OnEnd();
  Fire(onKill);
}

}  // namespace mech
