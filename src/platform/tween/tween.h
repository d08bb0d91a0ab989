#pragma once
// Tweens: a property moved from its value at the start to an end value over a duration, shaped by
// an ease, repeated by loops, after a delay, on game time (default) or real time.
//
//   Tween::Move(transform, end, 0.5f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo)
//       .SetDelay(0.5f).SetUpdate(true /*real time*/).SetOwner(this).OnComplete([this] { ... });
//
// Start values are read when the tween starts, i.e. once its delay has passed. A tween of zero
// length jumps to its end when its delay has passed and completes in the same frame.
//
// Safety: a tween holds its target by life token. Once the target is destroyed the tween ends
// quietly: it never touches the target again and runs none of its actions. Given an owner
// (SetOwner, usually the component that made it), the tween also ends quietly once the owner is
// destroyed, so no action of a destroyed component ever runs.
//
// Targets: tweens of a Transform and of the RectTransform beside it share one target, the
// Transform, so Tween::Kill(rect) stops slides, scales and rotations of that element alike. Fades
// and colours target the graphic or canvas group; generic tweens target what SetTarget names, and
// SetId gives any tween a key of the caller's choosing for Kill.
//
// Tweens run in the TweenSystem of the current engine (Engine::Get()), after Update.
#include <type_traits>

#include "platform/core/math.h"
#include "platform/tween/ease.h"
#include "platform/tween/small_function.h"
#include "platform/tween/tween_core.h"

namespace mech {

class Transform;
class RectTransform;
class Graphic;
class CanvasGroup;
class ScrollRect;
class Tween;

namespace detail {
// What the handles need from the system, out of line so that this header stays light.
TweenState* Find(const TweenRef& ref);  // none once the tween has ended
void SetCustomEase(const TweenRef& ref, SmallFunction<float(float)>&& curve);
void SetAction(const TweenRef& ref, TweenEvent event, TweenAction&& action);
void ApplyFrom(const TweenRef& ref);
void Kill(const TweenRef& ref, bool complete);
double TotalDuration(const TweenState& s);
template <class T>
Tween StartFunc(SmallFunction<T()> get, SmallFunction<void(const T&)> set, const T& end, float duration);
}  // namespace detail

// The fluent settings and the controls, shared by Tween and TweenSequence. A handle names its
// tween by place and generation: once the tween has finished or been killed the handle is dead,
// reads as an empty one (not active, not complete, no loops played) and every call on it does
// nothing, even after a newer tween has taken the same place.
template <class Self>
class TweenControls {
 public:
  Self& SetEase(Ease e) {
    if (TweenState* c = detail::Find(ref_)) {
      c->ease = e;
      detail::SetCustomEase(ref_, nullptr);
    }
    return self();
  }
  // A curve of one's own: 0 -> 0 and 1 -> 1 expected.
  Self& SetEase(SmallFunction<float(float)> curve) {
    detail::SetCustomEase(ref_, std::move(curve));
    return self();
  }
  // `loops` plays in all (1 = once); -1 repeats forever. Yoyo plays every second loop backwards.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    return Edit([&](TweenState& c) { c.loops = loops == 0 ? 1 : loops, c.loopType = type; });
  }
  Self& SetDelay(float seconds) {
    return Edit([&](TweenState& c) { c.delay = seconds > 0 ? seconds : 0.0f; });
  }
  // true: real time, unaffected by the time scale; false (default): game time.
  Self& SetUpdate(bool ignoreTimeScale) {
    return Edit([&](TweenState& c) { c.ignoreTimeScale = ignoreTimeScale; });
  }
  // Rounds the values to whole units (pixels, for UI).
  Self& SetSnapping(bool snap = true) {
    return Edit([&](TweenState& c) { c.snapping = snap; });
  }
  // The end value is an offset from the start value.
  Self& SetRelative(bool relative = true) {
    return Edit([&](TweenState& c) { c.relative = relative; });
  }
  // Plays from the given value to the current one: the property jumps to the given value now.
  Self& From() {
    detail::ApplyFrom(ref_);
    return self();
  }
  Self& SetTarget(const Object& target) {
    return Edit([&](TweenState& c) { c.SetTargetObject(target); });
  }
  Self& SetId(const void* id) {
    return Edit([&](TweenState& c) { c.id = id; });
  }
  // The component (or object) the tween's actions belong to; the tween ends quietly once it is gone.
  Self& SetOwner(const Object* owner) {
    return Edit([&](TweenState& c) {
      c.hasOwner = owner != nullptr;
      c.ownerLife = owner ? owner->life() : nullptr;
    });
  }
  // After the delay, the first time the tween plays.
  Self& OnStart(TweenAction f) { return Action(TweenEvent::Start, std::move(f)); }
  // Every frame the tween moves, after the value is applied.
  Self& OnUpdate(TweenAction f) { return Action(TweenEvent::Update, std::move(f)); }
  // At the end of every loop.
  Self& OnStepComplete(TweenAction f) { return Action(TweenEvent::StepComplete, std::move(f)); }
  // When the last loop ends (never for endless tweens, unless completed by hand).
  Self& OnComplete(TweenAction f) { return Action(TweenEvent::Complete, std::move(f)); }
  // When the tween ends for any reason but the death of its target or owner: completed or killed.
  Self& OnKill(TweenAction f) { return Action(TweenEvent::Kill, std::move(f)); }

  // Ends the tween; with `complete` it first jumps to its end and runs OnComplete.
  void Kill(bool complete = false) { detail::Kill(ref_, complete); }
  void Complete() { Kill(true); }
  void Pause() {
    Edit([](TweenState& c) { c.paused = true; });
  }
  void Play() {
    Edit([](TweenState& c) { c.paused = false; });
  }
  bool IsActive() const { return detail::Find(ref_) != nullptr; }
  bool IsPlaying() const {
    const TweenState* c = detail::Find(ref_);
    return c && !c->paused;
  }
  bool IsComplete() const {
    const TweenState* c = detail::Find(ref_);
    return c && c->completed;
  }
  int CompletedLoops() const {
    const TweenState* c = detail::Find(ref_);
    return c ? c->completedLoops : 0;
  }
  // Seconds played, delay included.
  float Elapsed() const {
    const TweenState* c = detail::Find(ref_);
    return c ? static_cast<float>(c->position) : 0.0f;
  }
  // One play, or everything (delay and all loops; infinity for endless tweens).
  float Duration(bool includeLoops = true) const {
    const TweenState* c = detail::Find(ref_);
    if (!c) return 0.0f;
    return includeLoops ? static_cast<float>(detail::TotalDuration(*c)) : c->duration;
  }
  // Whether the handle was ever given a tween (a dead handle is still valid, but not active).
  bool valid() const { return ref_.system != nullptr; }
  const TweenRef& ref() const { return ref_; }

 protected:
  Self& self() { return static_cast<Self&>(*this); }
  template <class F>
  Self& Edit(F&& f) {
    if (TweenState* c = detail::Find(ref_)) f(*c);
    return self();
  }
  Self& Action(TweenEvent e, TweenAction&& f) {
    detail::SetAction(ref_, e, std::move(f));
    return self();
  }
  TweenRef ref_;
};

class Tween : public TweenControls<Tween> {
 public:
  Tween() = default;
  explicit Tween(const TweenRef& ref) { ref_ = ref; }
  using TweenControls<Tween>::Kill;
  using TweenControls<Tween>::Pause;
  using TweenControls<Tween>::Play;

  // ---- transforms
  static Tween Move(Transform& t, const Vec3& end, float duration, bool snapping = false);
  static Tween MoveX(Transform& t, float end, float duration);
  static Tween MoveY(Transform& t, float end, float duration);
  static Tween MoveZ(Transform& t, float end, float duration);
  static Tween LocalMove(Transform& t, const Vec3& end, float duration, bool snapping = false);
  // `end` in Euler degrees.
  static Tween Rotate(Transform& t, const Vec3& end, float duration, RotateMode mode = RotateMode::Fast);
  static Tween RotateQuaternion(Transform& t, const Quat& end, float duration);
  static Tween LocalRotate(Transform& t, const Vec3& end, float duration, RotateMode mode = RotateMode::Fast);
  static Tween LocalRotateQuaternion(Transform& t, const Quat& end, float duration);
  // The local Euler angles as three plain numbers, each going its own way (no shortest path).
  static Tween LocalEulerAngles(Transform& t, const Vec3& end, float duration);
  static Tween Scale(Transform& t, const Vec3& end, float duration);
  static Tween Scale(Transform& t, float end, float duration);
  // Turns until the forward axis points at `worldPoint` (the shortest way).
  static Tween LookAt(Transform& t, const Vec3& worldPoint, float duration, const Vec3& up = kUp);

  // ---- shakes and punches: they return to the value they started from. A shake of the local
  // position (rotation in degrees) for `duration` seconds, `vibrato` moves a second, each move
  // turning up to `randomness` degrees off the way back, smaller towards the end with fadeOut.
  static Tween ShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato = 10,
                             float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
  static Tween ShakePosition(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                             float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
  static Tween ShakeRotation(Transform& t, float duration, const Vec3& strength, int vibrato = 10,
                             float randomness = 90.0f, bool fadeOut = true);
  static Tween ShakeRotation(Transform& t, float duration, float strength = 90.0f, int vibrato = 10,
                             float randomness = 90.0f, bool fadeOut = true);
  static Tween ShakeScale(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                          float randomness = 90.0f, bool fadeOut = true);
  // A push by `punch` that springs back, `vibrato` swings over the duration; elasticity (0..1)
  // is how far the swings go past the rest value.
  static Tween PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
  static Tween PunchPosition(Transform& t, const Vec3& punch, float duration, int vibrato = 10,
                             float elasticity = 1.0f);

  // ---- UI
  static Tween AnchorPos(RectTransform& r, const Vec2& end, float duration, bool snapping = false);
  static Tween AnchorPosX(RectTransform& r, float end, float duration, bool snapping = false);
  static Tween AnchorPosY(RectTransform& r, float end, float duration, bool snapping = false);
  static Tween AnchorPos3D(RectTransform& r, const Vec3& end, float duration, bool snapping = false);
  static Tween SizeDelta(RectTransform& r, const Vec2& end, float duration, bool snapping = false);
  static Tween ShakeAnchorPos(RectTransform& r, float duration, float strength = 100.0f, int vibrato = 10,
                              float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
  static Tween ShakeAnchorPos(RectTransform& r, float duration, const Vec2& strength, int vibrato = 10,
                              float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
  // Opacity of an image or a text (the colour's alpha), or of a whole canvas group.
  static Tween Fade(Graphic& g, float end, float duration);
  static Tween Fade(CanvasGroup& g, float end, float duration);
  static Tween ColorTo(Graphic& g, const Vec4& end, float duration);
  static Tween NormalizedPos(ScrollRect& s, const Vec2& end, float duration, bool snapping = false);
  static Tween HorizontalNormalizedPos(ScrollRect& s, float end, float duration, bool snapping = false);
  static Tween VerticalNormalizedPos(ScrollRect& s, float end, float duration, bool snapping = false);

  // ---- anything else: a float, Vec2, Vec3 or Vec4 read by `getter` and written by `setter`.
  // With a target, the getter and setter are only called while the target lives, so they may
  // capture it by reference; e.g. a camera's field of view:
  //   Tween::To(camera, [&camera] { return camera.fieldOfView; },
  //             [&camera](float v) { camera.fieldOfView = v; }, 80.0f, 0.5f);
  template <class G, class S>
  static Tween To(G getter, S setter, std::type_identity_t<std::decay_t<decltype(std::declval<G>()())>> end,
                  float duration) {
    using T = std::decay_t<decltype(getter())>;
    static_assert(
        std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>,
        "Tween::To moves a float, Vec2, Vec3 or Vec4");
    return detail::StartFunc<T>(
        std::move(getter), [s = std::move(setter)](const T& v) { s(v); }, end, duration);
  }
  template <class G, class S>
  static Tween To(const Object& target, G getter, S setter,
                  std::type_identity_t<std::decay_t<decltype(std::declval<G>()())>> end, float duration) {
    Tween t = To(std::move(getter), std::move(setter), end, duration);
    t.SetTarget(target);
    return t;
  }
  // A number moved from `from` to `to`, handed to `onValue` every frame; no target.
  static Tween Value(float from, float to, float duration, SmallFunction<void(float)> onValue);

  // ---- one-shot actions after a delay, on real time unless told otherwise. They belong to no
  // scene object (deactivating the caller does not stop them) but never outlive `owner`.
  static Tween DelayedCall(float seconds, TweenAction action, bool ignoreTimeScale = true,
                           const Object* owner = nullptr);

  // ---- by target (or id): the number of tweens affected. Tweens inside sequences are reached
  // through their sequence only.
  static int Kill(const Object* target, bool complete = false);
  static int Kill(const Object& target, bool complete = false) { return Kill(&target, complete); }
  static int Kill(const void* targetOrId, bool complete = false);
  static int KillAll(bool complete = false);
  static int Pause(const Object* target);
  static int Play(const Object* target);
  // Whether any tween of this target is alive, paused or not.
  static bool IsTweening(const Object* target);
  static bool IsTweening(const void* targetOrId);
  static int ActiveCount();
  // The key tweens of this object are filed under: a RectTransform's and a GameObject's is the
  // object's Transform.
  static const void* TargetKey(const Object* target);
};

namespace detail {
extern template Tween StartFunc<float>(SmallFunction<float()>, SmallFunction<void(const float&)>, const float&, float);
extern template Tween StartFunc<Vec2>(SmallFunction<Vec2()>, SmallFunction<void(const Vec2&)>, const Vec2&, float);
extern template Tween StartFunc<Vec3>(SmallFunction<Vec3()>, SmallFunction<void(const Vec3&)>, const Vec3&, float);
extern template Tween StartFunc<Vec4>(SmallFunction<Vec4()>, SmallFunction<void(const Vec4&)>, const Vec4&, float);
}  // namespace detail

}  // namespace mech

MECH_ENUM_NAMES(mech::LoopType, "Restart", "Yoyo")
MECH_ENUM_NAMES(mech::RotateMode, "Fast", "FastBeyond360", "WorldAxisAdd", "LocalAxisAdd")
