#pragma once
// The state of one running tween, shared between the TweenSystem that drives it and the Tween
// handles that configure and control it. Game code uses Tween and TweenSequence; this header is
// for the property kinds that live in other files.
#include <cmath>
#include <functional>
#include <memory>

#include "platform/core/ref.h"
#include "platform/tween/ease.h"

namespace mech {

enum class LoopType { Restart, Yoyo };

class SequenceCore;

class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // ---- settings (before the tween starts)
  float duration = 0.0f;
  float delay = 0.0f;
  int loops = 1;  // plays in all; -1 forever
  LoopType loopType = LoopType::Restart;
  Ease ease = TweenSettings::defaultEase;
  std::function<float(float)> customEase;
  bool ignoreTimeScale = false;  // real time instead of game time
  bool snapping = false;
  bool relative = false;

  // ---- identity
  const void* target = nullptr;           // what Tween::Kill(target) matches
  std::shared_ptr<LifeToken> targetLife;  // set when the target is an engine object
  const void* id = nullptr;
  std::shared_ptr<LifeToken> ownerLife;  // set when an owner was given
  bool hasOwner = false;

  // ---- actions
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  // ---- state
  double position = 0.0;  // seconds played, delay included
  int completedLoops = 0;
  bool startedUp = false;  // start values captured
  bool startFired = false;
  bool completed = false;
  bool killed = false;
  bool paused = false;
  bool inSequence = false;
  double lastSequenceLocal = -1.0;  // inside a sequence: the local time last rendered

  bool TargetAlive() const { return !targetLife || targetLife->alive; }
  bool OwnerAlive() const { return !hasOwner || (ownerLife && ownerLife->alive); }
  bool ActionsAllowed() const { return TargetAlive() && OwnerAlive(); }
  void SetTargetObject(const Object& o) {
    target = &o;
    targetLife = o.life();
  }
  int EffectiveLoops() const;  // loops, with "forever" made finite where it must be
  // Delay plus every loop; infinity for endless tweens.
  double TotalDuration() const;

  // Moves the play head to `pos` (seconds since the tween was created, delay included), applying
  // the value and running the actions it passes.
  void Goto(double pos);
  // Jumps to the end and completes (endless tweens: the end of a forward play).
  void CompleteNow();
  // Ends the tween. With `complete`, first jumps to its end and runs its completion.
  void Kill(bool complete);

  // ---- what the property kinds provide
  // Captures start values from the target, when the delay has passed.
  virtual void Startup() {}
  // `u` is the raw share of one play (0..1), after yoyo reversal; property tweens ease it.
  virtual void Render(float u) { Apply(Eased(u)); }
  virtual void Apply(float eased) {}
  // From(): swap the start and the end now, and jump to the new start.
  virtual void ApplyFrom() {}
  // A loop starting over from its beginning (Restart loops).
  virtual void Rewind() {}
  // The tween has ended, by any road.
  virtual void OnEnd() {}
  // Ends without touching the target or running any action (target or owner gone).
  void EndQuietly() {
    killed = true;
    OnEnd();
  }

  float Eased(float u) const { return customEase ? customEase(u) : EaseValue(ease, u); }

 protected:
  void Fire(const std::function<void()>& action) const {
    if (action && ActionsAllowed()) action();
  }
};

// Snapping rounds to whole units, component by component.
inline float SnapValue(float v) { return std::round(v); }
template <class V>
V SnapValue(V v) {
  for (int i = 0; i < V::length(); i++) v[i] = std::round(v[i]);
  return v;
}

// A value of type T read and written through a getter and a setter.
template <class T>
class ValueTween : public TweenCore {
 public:
  std::function<T()> get;
  std::function<void(const T&)> set;
  T start{};
  T end{};

  void Startup() override {
    start = get();
    if (relative) end = start + end;
  }
  void Apply(float e) override {
    T v = start + (end - start) * e;
    set(snapping ? SnapValue(v) : v);
  }
  void ApplyFrom() override {
    T current = get();
    T from = relative ? current + end : end;
    end = current;
    relative = false;
    set(from);
  }
};

}  // namespace mech
