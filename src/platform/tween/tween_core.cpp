// The clock of one tween: delay, loops, completion and its actions, and what each kind does to
// its property.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/transform.h"
#include "platform/tween/tween_system.h"

namespace mech {

int TweenSystem::EffectiveLoops(const TweenState& s) {
  // Endless repeats of nothing would never end, and a sequence needs a length for each part.
  if (s.loops < 0 && (s.duration <= 0.0f || s.inSequence)) return 1;
  return s.loops;
}

double TweenSystem::TotalDuration(const TweenState& s) {
  int lp = EffectiveLoops(s);
  if (lp < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(s.delay) + static_cast<double>(s.duration) * lp;
}

namespace {
// 1 on a yoyo's way back, else 0.
float LoopBack(LoopType type, int loop) { return static_cast<float>((type == LoopType::Yoyo) & (loop & 1)); }
float LoopShare(double back, double local) {
  // Arithmetic, not a branch: which way each of many yoyos goes this frame is anyone's guess.
  return static_cast<float>(local + back * (1.0 - 2.0 * local));
}
float LoopShare(LoopType type, int loop, double local) { return LoopShare(LoopBack(type, loop), local); }

// How far ahead Update asks for the life tokens of the tweens to come.
constexpr size_t kAheadToken = 32;
// How far ahead a batch's writes ask for their targets.
constexpr int kAheadWrite = 32;

// Asking for an address that is not mapped (null, for a tween with no target) walks the page
// tables each time on some processors: far dearer than the test.
inline void Prefetch(const void* p) {
  if (p) __builtin_prefetch(p);
}

// Frame deltas add up with rounding errors: ten frames of 0.1 s must make one second.
constexpr double kTimeSlack = 1e-9;

template <class D>
void StartValue(D& d, bool relative) {
  d.start = d.get(d.object, d.axis);
  if (relative) d.end = d.start + d.end;
}
template <class T>
void StartValue(FuncData<T>& d, bool relative) {
  d.start = d.get();
  if (relative) d.end = d.start + d.end;
}

template <class T>
void ApplyValue(PropData<T>& d, bool snapping, float e) {
  T v = d.start + (d.end - d.start) * e;
  d.set(d.object, d.axis, snapping ? SnapValue(v) : v);
}
template <class T>
void ApplyValue(FuncData<T>& d, bool snapping, float e) {
  T v = d.start + (d.end - d.start) * e;
  d.set(snapping ? SnapValue(v) : v);
}

template <class T>
void FromValue(PropData<T>& d, bool& relative) {
  T current = d.get(d.object, d.axis);
  T from = relative ? current + d.end : d.end;
  d.end = current;
  relative = false;
  d.set(d.object, d.axis, from);
}
template <class T>
void FromValue(FuncData<T>& d, bool& relative) {
  T current = d.get();
  T from = relative ? current + d.end : d.end;
  d.end = current;
  relative = false;
  d.set(from);
}
}  // namespace

float TweenSystem::Eased(const TweenState& s, float u) {
  if (s.extras != kNoExtras) {
    const auto& curve = extras_[s.extras].customEase;
    if (curve) return curve(u);
  }
  return EaseValue(s.ease, u);
}

void TweenSystem::Fire(const TweenState& s, TweenEvent e) {
  if (s.extras == kNoExtras) return;
  const TweenAction& action = extras_[s.extras].actions[static_cast<size_t>(e)];
  if (action && s.ActionsAllowed()) action();
}

void TweenSystem::Startup(uint32_t slot) {
  TweenState& s = states_[slot];
  s.invDuration = s.duration > 0.0f ? 1.0 / s.duration : 0.0;
  if (WithValuePool(s.kind, [&](auto& pool) { StartValue(pool[s.data], s.relative); })) return;
  switch (s.kind) {
    default:  // the value kinds, handled above
      break;
    case TweenKind::Call:
      break;
    case TweenKind::Rotation:
      StartRotation(rotations_[s.data], s.relative);
      break;
    case TweenKind::Shake:
      StartShake(shakes_[s.data], s.duration);
      break;
    case TweenKind::Sequence: {
      auto& items = sequences_[s.data].items;
      std::stable_sort(items.begin(), items.end(),
                       [](const SequenceItem& a, const SequenceItem& b) { return a.at < b.at; });
      break;
    }
  }
}

inline void TweenSystem::Apply(TweenState& s, float e) {
  if (WithValuePool(s.kind, [&](auto& pool) { ApplyValue(pool[s.data], s.snapping, e); })) return;
  switch (s.kind) {
    default:  // the value kinds, handled above
      break;
    case TweenKind::Call:
    case TweenKind::Sequence:
      break;
    case TweenKind::Rotation:
      ApplyRotation(rotations_[s.data], e);
      break;
    case TweenKind::Shake:
      ApplyShake(shakes_[s.data], s.snapping, e);
      break;
  }
}

void TweenSystem::ApplyFrom(uint32_t slot) {
  Unsteady(slot);
  TweenState& s = states_[slot];
  if (WithValuePool(s.kind, [&](auto& pool) { FromValue(pool[s.data], s.relative); })) return;
  switch (s.kind) {
    case TweenKind::Rotation:
      RotationFrom(rotations_[s.data], s.relative);
      break;
    default:
      break;  // calls, shakes and sequences have no end value to swap
  }
}

void TweenSystem::Render(uint32_t slot, float u) {
  TweenState& s = states_[slot];
  if (s.kind == TweenKind::Call) return;
  if (s.kind == TweenKind::Sequence) {
    RenderSequence(slot, u);
    return;
  }
  Apply(s, Eased(s, u));
}

void TweenSystem::Goto(uint32_t slot, double pos) {
  Unsteady(slot);
  TweenState& s = states_[slot];
  if (s.killed) return;
  s.position = pos;
  if (pos + kTimeSlack < s.delay) {
    if (!s.startedUp) return;
    // Only a sequence playing backwards comes here after the start: show the start value again.
    s.completedLoops = 0;
    s.completed = false;
    Render(slot, LoopShare(s.loopType, 0, 0.0));
    return;
  }
  if (!s.startedUp) {
    s.startedUp = true;
    Startup(slot);
  }
  if (!s.startFired) {
    s.startFired = true;
    Fire(s, TweenEvent::Start);
    if (s.killed) return;
  }

  double t = std::max(0.0, pos - s.delay);
  int lp = EffectiveLoops(s);
  bool finished = false;
  int loop = 0;
  double local = 0.0;
  if (s.duration <= 0.0f || (lp >= 0 && t + kTimeSlack >= static_cast<double>(s.duration) * lp)) {
    finished = true;
    loop = lp - 1;
    local = 1.0;
  } else {
    loop = static_cast<int>(std::floor((t + kTimeSlack) / s.duration));
    local = std::max(0.0, t / s.duration - loop);
  }

  if (loop < s.completedLoops) s.completedLoops = loop;  // moved backwards inside a sequence
  // A very short loop against a long frame: skip the plays nobody could see.
  if (loop - s.completedLoops > 64) s.completedLoops = loop - 64;
  while (s.completedLoops < loop) {
    Render(slot, LoopShare(s.loopType, s.completedLoops, 1.0));
    s.completedLoops++;
    Fire(s, TweenEvent::StepComplete);
    if (s.killed) return;
    if (s.loopType == LoopType::Restart && s.kind == TweenKind::Sequence) sequences_[s.data].lastTime = -1.0;
  }
  Render(slot, LoopShare(s.loopType, loop, local));
  Fire(s, TweenEvent::Update);
  if (s.killed) return;
  if (finished && !s.completed) {
    s.completed = true;
    s.completedLoops = std::max(lp, 1);
    Fire(s, TweenEvent::StepComplete);
    if (s.killed) return;
    Fire(s, TweenEvent::Complete);
  } else if (!finished) {
    s.completed = false;
  }
}

void TweenSystem::CompleteNow(uint32_t slot) {
  TweenState& s = states_[slot];
  if (s.completed || s.killed || !s.TargetAlive()) return;
  if (EffectiveLoops(s) >= 0) {
    Goto(slot, TotalDuration(s));
    return;
  }
  // Endless: stand at the end of a forward play and call it complete.
  if (!s.startedUp) {
    s.startedUp = true;
    Startup(slot);
  }
  if (!s.startFired) {
    s.startFired = true;
    Fire(s, TweenEvent::Start);
  }
  Render(slot, 1.0f);
  s.completed = true;
  Fire(s, TweenEvent::Complete);
}

void TweenSystem::KillTween(uint32_t slot, bool complete) {
  Unsteady(slot);
  TweenState& s = states_[slot];
  if (s.killed) return;
  if (complete) CompleteNow(slot);
  if (s.killed) return;  // an action on the way killed it already
  MarkEnded(slot);
  if (s.kind == TweenKind::Sequence) EndParts(slot);
  Fire(s, TweenEvent::Kill);
}

void TweenSystem::EndQuietly(uint32_t slot) {
  TweenState& s = states_[slot];
  if (s.killed) return;
  MarkEnded(slot);
  if (s.kind == TweenKind::Sequence) EndParts(slot);
}

inline bool TweenSystem::Step(TweenState& s, double pos) {
  if (!s.startFired || s.eventful || s.duration <= 0.0f || s.kind == TweenKind::Sequence) return false;
  double t = pos - s.delay;
  if (t < 0.0) return false;
  if (s.loops >= 0 && t + kTimeSlack >= static_cast<double>(s.duration) * s.loops) return false;  // it ends now
  // Still in the loop it was in: nothing to fire, nothing to rewind.
  int loop = s.completedLoops;
  double q = (t + kTimeSlack) * s.invDuration;
  if (!(q >= loop && q < loop + 1)) return false;
  s.position = pos;
  s.completed = false;
  if (s.kind == TweenKind::Call) return true;
  double local = std::max(0.0, t * s.invDuration - loop);
  float u = LoopShare(s.loopType, loop, local);
  if (s.kind >= TweenKind::Func1 && s.kind <= TweenKind::Func4) {
    FlushPending();  // the caller's setter may look at what the waiting ones move
    Apply(s, EaseValue(s.ease, u));
    return true;
  }
  Queue(s, u);
  return true;
}

namespace {
bool Alive(const LifeToken* token) { return !token || token->alive; }
}  // namespace

inline void TweenSystem::Queue(void* item, TweenKind kind, bool snapping, Ease ease, float u) {
  __builtin_prefetch(item);
  const size_t i = static_cast<size_t>(pendingCount_);
  pending_[i] = {item, kind, snapping};
  pendingEase_[i] = ease;
  pendingT_[i] = u;
  if (++pendingCount_ == kBatch) FlushPending();
}

inline void* TweenSystem::Item(const TweenState& s) {
  void* item = nullptr;
  if (!WithValuePool(s.kind, [&](auto& pool) { item = &pool[s.data]; })) {
    item = s.kind == TweenKind::Rotation ? static_cast<void*>(&rotations_[s.data]) : &shakes_[s.data];
  }
  return item;
}

inline void TweenSystem::Queue(const TweenState& s, float u) { Queue(Item(s), s.kind, s.snapping, s.ease, u); }

void TweenSystem::MakeSteady(size_t at, const TweenState& s) {
  // Step has just seen the tween through its common frame; callers' setters keep the full road,
  // as does an owner already gone.
  if (s.kind >= TweenKind::Func1 && s.kind <= TweenKind::Func4) return;
  if (s.hasOwner && !s.ownerLife) return;
  const double delay = s.delay, duration = s.duration;
  const int loop = s.completedLoops;
  // Where Step would stop taking the common frame: the loop's end, or the tween's. The bound
  // stays a hair inside it, well beyond any rounding, so every position below it is one that
  // Step itself would have taken; the last moments before the end go through Step again.
  double until = delay + duration * (loop + 1.0);
  if (s.loops >= 0) until = std::min(until, delay + duration * s.loops);
  until -= kTimeSlack + 1e-9 * (std::abs(until) + 1.0);
  float bound = static_cast<float>(until);
  if (static_cast<double>(bound) > until) bound = std::nextafter(bound, -std::numeric_limits<float>::infinity());
  HotClock& c = clocks_[at];
  c.position = s.position;
  c.steadyUntil = bound;
  c.delay = s.delay;
  c.invDuration = s.invDuration;
  c.loop = loop;
  c.ease = static_cast<uint8_t>(s.ease);
  c.kind = s.kind;
  c.flags = static_cast<uint8_t>((LoopBack(s.loopType, loop) != 0.0f ? kHotBack : 0) | (s.snapping ? kHotSnapping : 0) |
                                 (s.ignoreTimeScale ? kHotRealTime : 0) | (s.hasOwner ? kHotOwned : 0));
  hotTargets_[at] = {s.targetToken, s.kind == TweenKind::Call ? nullptr : Item(s)};
  hotOwners_[at] = s.hasOwner ? s.ownerLife.get() : nullptr;
}

namespace {
const Transform& TransformOf(const PendingWrite& w) {
  return *static_cast<const Transform*>(static_cast<const PropData<Vec3>*>(w.item)->object);
}

template <class T>
void PrefetchProperty(const PendingWrite& w) {
  const PropData<T>& d = *static_cast<const PropData<T>*>(w.item);
  Prefetch(d.object);
  if (d.touch) __builtin_prefetch(static_cast<const char*>(d.object) + d.touch, 1);
}

// Asks for what a waiting write will touch: the object behind the property.
void PrefetchTarget(const PendingWrite& w) {
  switch (w.kind) {
    case TweenKind::Prop1:
      PrefetchProperty<float>(w);
      break;
    case TweenKind::Prop2:
      PrefetchProperty<Vec2>(w);
      break;
    case TweenKind::Prop3:
      PrefetchProperty<Vec3>(w);
      break;
    case TweenKind::Prop4:
      PrefetchProperty<Vec4>(w);
      break;
    case TweenKind::Position:
    case TweenKind::LocalPosition:
      TransformOf(w).PrefetchForMove();
      break;
    case TweenKind::LocalScale:
      TransformOf(w).PrefetchForChange();
      break;
    case TweenKind::Rotation:
      static_cast<const RotationData*>(w.item)->t->PrefetchForChange();
      break;
    case TweenKind::Shake: {
      const ShakeData& d = *static_cast<const ShakeData*>(w.item);
      if (d.rt)
        Prefetch(d.rt);
      else
        d.t->PrefetchForChange();
      if (!d.points.empty()) Prefetch(d.points.data());  // its own block on the heap
      break;
    }
    default:
      break;
  }
}

// A transform vector's value, as ApplyValue works it out, handed straight to the setter.
template <class Set>
void WriteTransform(const PendingWrite& w, float e, Set set) {
  PropData<Vec3>& d = *static_cast<PropData<Vec3>*>(w.item);
  Vec3 v = d.start + (d.end - d.start) * e;
  set(*static_cast<Transform*>(d.object), w.snapping ? SnapValue(v) : v);
}

void Write(const PendingWrite& w, float e) {
  switch (w.kind) {
    case TweenKind::Position:
      WriteTransform(w, e, [](Transform& t, const Vec3& v) { t.SetPosition(v); });
      break;
    case TweenKind::LocalPosition:
      WriteTransform(w, e, [](Transform& t, const Vec3& v) { t.SetLocalPosition(v); });
      break;
    case TweenKind::LocalScale:
      WriteTransform(w, e, [](Transform& t, const Vec3& v) { t.SetLocalScale(v); });
      break;
    case TweenKind::Prop1:
      ApplyValue(*static_cast<PropData<float>*>(w.item), w.snapping, e);
      break;
    case TweenKind::Prop2:
      ApplyValue(*static_cast<PropData<Vec2>*>(w.item), w.snapping, e);
      break;
    case TweenKind::Prop3:
      ApplyValue(*static_cast<PropData<Vec3>*>(w.item), w.snapping, e);
      break;
    case TweenKind::Prop4:
      ApplyValue(*static_cast<PropData<Vec4>*>(w.item), w.snapping, e);
      break;
    case TweenKind::Rotation:
      ApplyRotation(*static_cast<RotationData*>(w.item), e);
      break;
    case TweenKind::Shake:
      ApplyShake(*static_cast<const ShakeData*>(w.item), w.snapping, e);
      break;
    default:
      break;  // only the kinds above are queued
  }
}
}  // namespace

void TweenSystem::FlushPending() {
  const int n = pendingCount_;
  if (n == 0) return;
  pendingCount_ = 0;
  // The objects behind the properties lie all over the heap: ask for them a few writes ahead, so
  // that their misses overlap instead of coming one by one (asking for all at once overflows what
  // the processor can have in flight, and the later requests are lost).
  const int ahead = std::min(n, kAheadWrite);
  for (int i = 0; i < ahead; i++) PrefetchTarget(pending_[static_cast<size_t>(i)]);
  EaseMany(pendingEase_.data(), pendingT_.data(), pendingEased_.data(), n);
  for (int i = 0; i < n; i++) {
    if (i + kAheadWrite < n) PrefetchTarget(pending_[static_cast<size_t>(i + kAheadWrite)]);
    Write(pending_[static_cast<size_t>(i)], pendingEased_[static_cast<size_t>(i)]);
  }
}

void TweenSystem::Update(double gameDelta, double realDelta) {
  updating_ = true;
  // order_ is not added to during the loop (tweens made now wait in added_), and a tween's record
  // stays where it is even when an action makes more.
  const size_t n = order_.size();
  // Tweens made since the last update have no clock yet: one that is not steady.
  clocks_.resize(n);
  hotTargets_.resize(n);
  hotOwners_.resize(n);
  clocked_ = static_cast<uint32_t>(n);
  // A steady clock only runs forwards: a frame that goes back takes the full road for everyone.
  const bool forward = gameDelta >= 0.0 && realDelta >= 0.0;
  for (size_t k = 0; k < n; k++) {
    // Many tweens do not fit in the cache: ask for the clocks well ahead, and for the life tokens
    // of those whose clocks have arrived.
    if (k + 2 * kAheadToken < n) {
      __builtin_prefetch(&clocks_[k + 2 * kAheadToken]);
      __builtin_prefetch(&hotTargets_[k + 2 * kAheadToken]);
    }
    if (k + kAheadToken < n) {
      Prefetch(hotTargets_[k + kAheadToken].target);
      if (clocks_[k + kAheadToken].flags & kHotOwned) Prefetch(hotOwners_[k + kAheadToken]);
    }
    HotClock& c = clocks_[k];
    const double next = c.position + ((c.flags & kHotRealTime) ? realDelta : gameDelta);
    if (next < c.steadyUntil && forward) {
      const HotTarget& h = hotTargets_[k];
      if (Alive(h.target) && (!(c.flags & kHotOwned) || Alive(hotOwners_[k]))) {
        c.position = next;
        if (c.kind != TweenKind::Call) {
          double local = std::max(0.0, (next - c.delay) * c.invDuration - c.loop);
          Queue(h.item, c.kind, (c.flags & kHotSnapping) != 0, static_cast<Ease>(c.ease),
                LoopShare(static_cast<double>(c.flags & kHotBack), local));
        }
        continue;
      }
    }
    uint32_t slot = order_[k];
    Unsteady(slot);
    TweenState& s = states_[slot];
    if (s.killed || s.inSequence) continue;
    if (!s.TargetAlive() || !s.OwnerAlive()) {
      EndQuietly(slot);
      continue;
    }
    if (s.paused) continue;
    double pos = s.position + (s.ignoreTimeScale ? realDelta : gameDelta);
    if (Step(s, pos)) {
      MakeSteady(k, s);
      continue;
    }
    FlushPending();  // actions may run: what waits goes first
    Goto(slot, pos);
    if (s.completed && !s.killed) KillTween(slot, false);
  }
  FlushPending();
  updating_ = false;

  if (compact_) {
    size_t kept = 0;
    for (size_t k = 0; k < order_.size(); k++) {
      const uint32_t slot = order_[k];
      const TweenState& s = states_[slot];
      if (s.killed || s.inSequence) {
        hotOf_[slot] = kNoHot;  // brought up to date when it ended or joined
        continue;
      }
      if (kept != k) {  // those before the first gap stay where they are
        hotOf_[slot] = static_cast<uint32_t>(kept);
        order_[kept] = slot;
        clocks_[kept] = clocks_[k];
        hotTargets_[kept] = hotTargets_[k];
        hotOwners_[kept] = hotOwners_[k];
      }
      kept++;
    }
    order_.resize(kept);
    clocks_.resize(kept);
    hotTargets_.resize(kept);
    hotOwners_.resize(kept);
    clocked_ = static_cast<uint32_t>(kept);
  }
  for (uint32_t slot : added_)
    if (!states_[slot].killed && !states_[slot].inSequence) Enlist(slot);
  added_.clear();
  // Nothing on the stack refers to these any more: their places may be reused.
  for (uint32_t slot : ended_) Release(slot);
  ended_.clear();
  compact_ = false;
}

}  // namespace mech
