#pragma once
// Drives every tween of one engine, once a frame after Update (Phase::AfterUpdate), each on its
// own clock: game tweens by the frame's game delta, real-time ones by its real delta. Tweens move
// in the order they were made; one made during an update first moves in the next one. An ended
// tween's place is reused after the update that follows its end, never while anything on the
// stack may still be looking at it.
#include <array>
#include <deque>
#include <limits>
#include <vector>

#include "platform/core/engine.h"
#include "platform/tween/tween_core.h"

namespace mech {

class TweenSystem : public EngineSystem {
 public:
  explicit TweenSystem(Engine& engine);
  ~TweenSystem() override;

  void Update(double gameDelta, double realDelta);

  // Tweens whose target (or id) is `key`: kill, pause, play; the number affected.
  int Kill(const void* key, bool complete);
  int KillAll(bool complete);
  int SetPaused(const void* key, bool paused);
  bool IsTweening(const void* key) const;
  size_t activeCount() const;

  // ---- for the tween layer
  // The tween a handle names, or none once it has ended (or its system is gone).
  static TweenState* Resolve(const TweenRef& ref);
  static bool IsLive(const TweenSystem* system);
  Engine& engine() const { return engine_; }
  // A new tween of `kind` whose property sits at `data` in that kind's array, in play from the
  // next update (or this one, when made outside an update).
  TweenRef Start(TweenKind kind, uint32_t data, float duration);
  TweenState& state(uint32_t slot) {
    Unsteady(slot);
    return states_[slot];
  }
  TweenExtras& Extras(TweenState& s);  // made on first use
  void SetCustomEase(TweenState& s, SmallFunction<float(float)>&& curve);

  template <class T>
  StablePool<PropData<T>>& props();
  template <class T>
  StablePool<FuncData<T>>& funcs();
  StablePool<RotationData>& rotations() { return rotations_; }
  StablePool<ShakeData>& shakes() { return shakes_; }
  StablePool<SequenceData>& sequences() { return sequences_; }

  // Moves the play head to `pos` (seconds since the tween was made, delay included), applying the
  // value and running the actions it passes.
  void Goto(uint32_t slot, double pos);
  // Ends the tween. With `complete`, first jumps to its end and runs its completion.
  void KillTween(uint32_t slot, bool complete);
  // Ends without touching the target or running any action (target or owner gone).
  void EndQuietly(uint32_t slot);
  // From(): swap the start and the end now, and jump to the new start.
  void ApplyFrom(uint32_t slot);
  // Hands the tween to a sequence, which plays it from then on.
  void JoinSequence(uint32_t slot) {
    Unsteady(slot);
    states_[slot].inSequence = true;
    states_[slot].paused = false;
    compact_ = true;
  }
  // ---- sequences: the time line at `seq`
  void SequenceAdd(uint32_t seq, double at, const TweenRef& part);
  void SequenceAddCallback(uint32_t seq, double at, TweenAction action);
  void SequenceShiftAll(uint32_t seq, double seconds);  // makes room at the front

  static int EffectiveLoops(const TweenState& s);  // loops, with "forever" made finite where it must be
  // Delay plus every loop; infinity for endless tweens.
  static double TotalDuration(const TweenState& s);

 private:
  void CompleteNow(uint32_t slot);
  // The common frame of a playing tween, in the middle of a loop with no actions to run: false
  // when the full Goto is needed.
  bool Step(TweenState& s, double pos);
  // Built-in properties in their common frame wait in a batch: their eases are worked out
  // together, then the values are written in the tweens' order. Nothing run meanwhile is game
  // code (the built-in setters run none), so no tween can end or change while it waits; before
  // anything that may run game code (an action, a caller's setter) the batch is written out.
  void Queue(const TweenState& s, float u);
  void Queue(void* item, TweenKind kind, bool snapping, Ease ease, float u);
  void* Item(const TweenState& s);  // the property's element in its kind's array
  void FlushPending();
  // A tween's common frame from its hot clock alone, once Step has seen it through one.
  void MakeSteady(size_t at, const TweenState& s);
  // Brings the record's position up to date and sends the tween back to the full road: before
  // anything reads or changes a record outside the update's loop.
  void Unsteady(uint32_t slot) {
    const uint32_t at = hotOf_[slot];
    if (at >= clocked_) return;  // not in the order, or no clock yet
    HotClock& c = clocks_[at];
    if (c.steadyUntil == -std::numeric_limits<float>::infinity()) return;
    states_[slot].position = c.position;
    c.steadyUntil = -std::numeric_limits<float>::infinity();
  }
  void Enlist(uint32_t slot);  // joins the update's order
  void Startup(uint32_t slot);
  void Render(uint32_t slot, float u);
  void Apply(TweenState& s, float eased);
  void RenderSequence(uint32_t slot, float u);
  void EndParts(uint32_t slot);
  // A handle of this system's own (a sequence's part): no need to ask whether the system lives.
  TweenState* Local(const TweenRef& ref) {
    if (ref.system != this) return nullptr;
    TweenState& s = states_[ref.slot];
    return s.generation == ref.generation && !s.killed ? &s : nullptr;
  }  // a sequence's parts end with it
  float Eased(const TweenState& s, float u);
  void Fire(const TweenState& s, TweenEvent e);
  void MarkEnded(uint32_t slot);
  void Release(uint32_t slot);
  template <class F>
  int ForEachMatching(const void* key, F&& f);
  // Calls f with the pool of a value kind (the properties of 1 to 4 floats and the getter/setter
  // pairs) and answers true; false for the other kinds, which each caller handles itself.
  template <class F>
  bool WithValuePool(TweenKind kind, F&& f) {
    switch (kind) {
      case TweenKind::Prop1:
        f(props1_);
        return true;
      case TweenKind::Prop2:
        f(props2_);
        return true;
      case TweenKind::Prop3:
      case TweenKind::Position:
      case TweenKind::LocalPosition:
      case TweenKind::LocalScale:
        f(props3_);
        return true;
      case TweenKind::Prop4:
        f(props4_);
        return true;
      case TweenKind::Func1:
        f(funcs1_);
        return true;
      case TweenKind::Func2:
        f(funcs2_);
        return true;
      case TweenKind::Func3:
        f(funcs3_);
        return true;
      case TweenKind::Func4:
        f(funcs4_);
        return true;
      default:
        return false;
    }
  }

  Engine& engine_;
  int hook_ = 0;
  uint32_t serial_ = 0;
  bool updating_ = false;
  bool compact_ = false;  // some tween ended or joined a sequence
  StablePool<TweenState, 10> states_;
  std::vector<uint32_t> order_;        // the running tweens' places, oldest first
  std::vector<HotClock> clocks_;       // beside order_, one each (from the next update on)
  std::vector<HotTarget> hotTargets_;  // beside order_, one each (from the next update on)
  std::vector<uint32_t> hotOf_;        // by place: where in order_ it is, if it is there
  uint32_t clocked_ = 0;               // clocks_.size(), kept at hand for Unsteady
  std::vector<uint32_t> added_;        // made during an update
  std::vector<uint32_t> ended_;        // to release after the next update
  // Beside order_ too, read only for tweens with an owner.
  std::vector<const LifeToken*> hotOwners_;
  static constexpr int kBatch = 128;
  int pendingCount_ = 0;
  std::array<PendingWrite, kBatch> pending_;
  std::array<Ease, kBatch> pendingEase_;
  std::array<float, kBatch> pendingT_;
  std::array<float, kBatch> pendingEased_;
  StablePool<TweenExtras> extras_;
  StablePool<PropData<float>> props1_;
  StablePool<PropData<Vec2>> props2_;
  StablePool<PropData<Vec3>> props3_;
  StablePool<PropData<Vec4>> props4_;
  StablePool<FuncData<float>> funcs1_;
  StablePool<FuncData<Vec2>> funcs2_;
  StablePool<FuncData<Vec3>> funcs3_;
  StablePool<FuncData<Vec4>> funcs4_;
  StablePool<RotationData> rotations_;
  StablePool<ShakeData> shakes_;
  StablePool<SequenceData> sequences_;
  // Kill and pause by key collect their matches first, since completing runs actions that may
  // make or kill tweens, even kill by key again: one list per depth, none moved by a deeper one.
  std::deque<std::vector<uint32_t>> matchLists_;
  size_t matchDepth_ = 0;
};

template <>
inline StablePool<PropData<float>>& TweenSystem::props<float>() {
  return props1_;
}
template <>
inline StablePool<PropData<Vec2>>& TweenSystem::props<Vec2>() {
  return props2_;
}
template <>
inline StablePool<PropData<Vec3>>& TweenSystem::props<Vec3>() {
  return props3_;
}
template <>
inline StablePool<PropData<Vec4>>& TweenSystem::props<Vec4>() {
  return props4_;
}
template <>
inline StablePool<FuncData<float>>& TweenSystem::funcs<float>() {
  return funcs1_;
}
template <>
inline StablePool<FuncData<Vec2>>& TweenSystem::funcs<Vec2>() {
  return funcs2_;
}
template <>
inline StablePool<FuncData<Vec3>>& TweenSystem::funcs<Vec3>() {
  return funcs3_;
}
template <>
inline StablePool<FuncData<Vec4>>& TweenSystem::funcs<Vec4>() {
  return funcs4_;
}

}  // namespace mech
