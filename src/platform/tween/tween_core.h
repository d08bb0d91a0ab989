#pragma once
// How the TweenSystem stores running tweens: one small record per tween (its clock and flags) in
// a pool, and the property it moves in an array of its kind (a float, a vector, a rotation, a
// shake, a sequence's time line). Pools never move their elements and reuse released places, so
// starting and ending tweens allocates nothing once they have grown to the game's working size,
// and a reference to an element survives an action starting a tween midway through an update.
// Game code uses Tween and TweenSequence; this header is for the tween layer's own files.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/tween/ease.h"
#include "platform/tween/small_function.h"

namespace mech {

enum class LoopType { Restart, Yoyo };

class TweenSystem;
class Transform;
class RectTransform;

// Elements in fixed chunks: indices are handed out again once released, addresses never change.
template <class T, int kChunkBits = 9>
class StablePool {
 public:
  uint32_t Acquire() {
    if (!free_.empty()) {
      uint32_t i = free_.back();
      free_.pop_back();
      return i;
    }
    if (size_ == chunks_.size() << kChunkBits) chunks_.push_back(std::make_unique<Chunk>());
    return size_++;
  }
  void Release(uint32_t i) { free_.push_back(i); }
  T& operator[](uint32_t i) { return (*chunks_[i >> kChunkBits])[i & kMask]; }
  const T& operator[](uint32_t i) const { return (*chunks_[i >> kChunkBits])[i & kMask]; }
  size_t live() const { return size_ - free_.size(); }

 private:
  static constexpr uint32_t kMask = (1u << kChunkBits) - 1;
  using Chunk = std::array<T, (1u << kChunkBits)>;
  std::vector<std::unique_ptr<Chunk>> chunks_;
  std::vector<uint32_t> free_;
  uint32_t size_ = 0;
};

// Which array holds a tween's property. PropN: a built-in property of N floats reached through
// plain function pointers; the transform's own vectors (position, local position, local scale) are
// kept as Prop3 but written by a direct call, since a frame full of moves is mostly their setters;
// FuncN: a getter and setter of the caller's (Tween::To, Tween::Value).
enum class TweenKind : uint8_t {
  Call,
  Prop1,
  Prop2,
  Prop3,
  Prop4,
  Position,
  LocalPosition,
  LocalScale,
  Func1,
  Func2,
  Func3,
  Func4,
  Rotation,
  Shake,
  Sequence
};

// The kinds by value type: float, Vec2, Vec3, Vec4.
template <class T>
constexpr int kComponents = sizeof(T) / sizeof(float);
template <class T>
constexpr TweenKind PropKind() {
  return static_cast<TweenKind>(static_cast<int>(TweenKind::Prop1) + kComponents<T> - 1);
}
template <class T>
constexpr TweenKind FuncKind() {
  return static_cast<TweenKind>(static_cast<int>(TweenKind::Func1) + kComponents<T> - 1);
}

enum class TweenEvent : uint8_t { Start, Update, StepComplete, Complete, Kill };
inline constexpr int kTweenEventCount = 5;

// A tween as a handle sees it: the system, which system it is (systems come and go with engines),
// the place in its pool and that place's generation. Once the tween ends the generation moves on,
// so an old handle finds nothing instead of a newer tween in the same place.
struct TweenRef {
  TweenSystem* system = nullptr;
  uint32_t serial = 0;
  uint32_t slot = 0;
  uint32_t generation = 0;
};

inline constexpr uint32_t kNoExtras = ~0u;
inline constexpr uint32_t kNoHot = ~0u;

// The per-tween record. The first cache line is what every update reads (a frame in the middle
// of a loop reads nothing else), so the order of these fields matters.
struct alignas(64) TweenState {
  double position = 0.0;                   // seconds played, delay included
  double invDuration = 0.0;                // 1 / duration, from the start on
  const LifeToken* targetToken = nullptr;  // kept alive by targetLife
  float duration = 0.0f;
  float delay = 0.0f;
  int32_t loops = 1;  // plays in all; -1 forever
  int32_t completedLoops = 0;
  uint32_t data = 0;  // place in its kind's array
  Ease ease = Ease::Linear;
  LoopType loopType = LoopType::Restart;
  TweenKind kind = TweenKind::Call;
  bool ignoreTimeScale = false;  // real time instead of game time
  bool snapping = false;
  bool startFired = false;
  bool completed = false;
  bool killed = false;
  bool paused = false;
  bool inSequence = false;
  bool hasOwner = false;
  bool eventful = false;  // has an update action or a curve of its own: every frame takes the full road
  bool relative = false;
  bool startedUp = false;  // start values captured

  // ---- read when something happens (a start, an action, a loop's end) and by kills, queries
  // and sequences
  uint32_t extras = kNoExtras;  // actions and custom ease, when it has any
  uint32_t generation = 0;
  const void* target = nullptr;  // what Tween::Kill(target) matches
  const void* id = nullptr;
  LifeRef targetLife;
  LifeRef ownerLife;
  double lastSequenceLocal = -1.0;  // inside a sequence: the local time last rendered

  bool TargetAlive() const { return !targetToken || targetToken->alive; }
  bool OwnerAlive() const { return !hasOwner || (ownerLife && ownerLife->alive); }
  bool ActionsAllowed() const { return TargetAlive() && OwnerAlive(); }
  void SetTargetObject(const Object& o) {
    target = &o;
    targetLife = o.life();
    targetToken = targetLife.get();
  }
};

// What the common frame of a tween reads and writes, kept in the update's order, apart from the
// record: a frame full of tweens in the middle of their loops streams through these and nothing
// else of theirs. While a tween is steady its position here is the one that counts; the record's
// is brought up to date before anything else looks at the tween.
struct HotClock {
  double position = 0.0;
  double invDuration = 0.0;
  // The common frame holds while the position stays below this (a little before the loop's end
  // or the tween's, rounded down to a float: never past it); minus infinity: every frame takes the
  // full road.
  float steadyUntil = -std::numeric_limits<float>::infinity();
  float delay = 0.0f;
  int32_t loop = 0;  // the loop it is in
  uint8_t ease = 0;  // an Ease
  TweenKind kind = TweenKind::Call;
  uint8_t flags = 0;  // kHot... below
};
inline constexpr uint8_t kHotBack = 1;  // a yoyo's way back: must stay bit 0 (the update reads it as a number)
inline constexpr uint8_t kHotSnapping = 2;
inline constexpr uint8_t kHotRealTime = 4;
inline constexpr uint8_t kHotOwned = 8;  // its owner's token, beside, must live too
static_assert(sizeof(HotClock) == 32, "a steady frame streams through as few bytes as can be");
struct HotTarget {
  const LifeToken* target = nullptr;  // none: nothing to outlive
  void* item = nullptr;               // the property's element in its kind's array
};

// A built-in property's value waiting in the TweenSystem's batch to be written.
struct PendingWrite {
  void* item;  // the property's element in its kind's array
  TweenKind kind;
  bool snapping;
};

static_assert(offsetof(TweenState, extras) == 64, "what every update reads stays in the record's first cache line");
static_assert(sizeof(TweenState) == 128, "a record is two cache lines");

struct TweenExtras {
  std::array<TweenAction, kTweenEventCount> actions;
  SmallFunction<float(float)> customEase;
};

// Snapping rounds to whole units, component by component.
inline float SnapValue(float v) { return std::round(v); }
template <class V>
V SnapValue(V v) {
  for (int i = 0; i < V::length(); i++) v[i] = std::round(v[i]);
  return v;
}

template <class T>
using PropGet = T (*)(void* object, int axis);
template <class T>
using PropSet = void (*)(void* object, int axis, const T& value);

template <class T>
struct PropData {
  void* object = nullptr;
  PropGet<T> get = nullptr;
  PropSet<T> set = nullptr;
  int16_t axis = 0;  // for the properties that move one component of a vector
  // The last byte the setter writes, in bytes from `object`, when it lies past the object's
  // first cache line (0 otherwise): a batch asks for both ahead of its writes.
  uint16_t touch = 0;
  T start{};
  T end{};
};

template <class T>
struct FuncData {
  SmallFunction<T()> get;
  SmallFunction<void(const T&)> set;
  T start{};
  T end{};
};

enum class RotateMode {
  Fast,           // the shortest way to the end rotation
  FastBeyond360,  // Euler angles interpolated as given, so 360 makes a full turn
  WorldAxisAdd,   // the end value is added to the rotation about the world axes
  LocalAxisAdd,   // the end value is added about the object's own axes
};

struct RotationData {
  Transform* t = nullptr;
  bool local = false;
  RotateMode mode = RotateMode::Fast;
  bool quatEnd = false;
  bool lookAt = false;
  Quat endQ = Identity();
  Vec3 endE{0.0f};
  Vec3 lookPoint{0.0f};
  Vec3 up = kUp;
  Quat startQ = Identity(), startWorld = Identity(), targetQ = Identity();
  Vec3 startE{0.0f};
};
void StartRotation(RotationData& r, bool relative);
void ApplyRotation(RotationData& r, float eased);
// From(): false when the rotation has no Euler end to swap.
bool RotationFrom(RotationData& r, bool& relative);

enum class ShakeChannel : uint8_t { LocalPosition, LocalRotation, LocalScale, AnchoredPosition };

struct ShakeData {
  Transform* t = nullptr;
  RectTransform* rt = nullptr;
  ShakeChannel channel = ShakeChannel::LocalPosition;
  Vec3 strength{1.0f};
  int vibrato = 10;
  float randomness = 90.0f;
  bool fadeOut = true;
  // Punch instead of shake: a damped swing along `strength`.
  bool punch = false;
  float elasticity = 1.0f;
  Vec3 rest{0.0f};
  Quat restQ = Identity();
  std::vector<Vec3> points;  // cleared, not freed, when the place is reused
};
void StartShake(ShakeData& s, float duration);
void ApplyShake(const ShakeData& s, bool snapping, float eased);

struct SequenceItem {
  double at = 0.0;
  double span = 0.0;  // the part's delay and loops
  TweenRef tween;     // none for a callback
  TweenAction callback;
};

struct SequenceData {
  std::vector<SequenceItem> items;
  double lastStart = 0.0;
  double lastTime = -1.0;  // the time line position last rendered; -1 before the first
};

}  // namespace mech
