// Tweens of a Transform: moves, rotations, scales, look-at.
#include "platform/core/transform.h"
#include "platform/tween/property_tween.h"

namespace mech {

using detail::PropertyTween;

// Fixes the start and, for the cases that slerp, the target. lookAt goes before quatEnd and
// quatEnd before the mode; ApplyRotation tests in the same order and relies on what is stored
// here, so the two must be changed together. The axis-adding modes need no more than startQ or
// startWorld.
void StartRotation(RotationData& r, bool relative) {
  Transform* t = r.t;
  r.startQ = r.local ? t->localRotation() : t->rotation();
  r.startWorld = t->rotation();
  if (r.lookAt) {
    // The direction is taken once, from where the object stands now; a later move of the object
    // does not change the target. At a length of 1e-6 or less there is no direction to look along,
    // so the start rotation is used.
    Vec3 d = r.lookPoint - t->position();
    r.targetQ = glm::length(d) > 1e-6f ? LookRotation(d, r.up) : r.startQ;
    if (r.local && t->parent()) r.targetQ = glm::inverse(t->parent()->rotation()) * r.targetQ;
  } else if (r.quatEnd) {
    // A relative end is multiplied on the right, so it turns in the frame of the start rotation.
    r.targetQ = relative ? r.startQ * r.endQ : r.endQ;
  } else if (r.mode == RotateMode::Fast) {
    r.targetQ = relative ? r.startQ * FromEuler(r.endE) : FromEuler(r.endE);
  } else if (r.mode == RotateMode::FastBeyond360) {
    r.startE = ToEuler(r.startQ);
    // Makes the end absolute in place: a start of 30 and an offset of 360 give 390. Running this
    // twice for one tween would add the start twice.
    if (relative) r.endE += r.startE;
  }
}

namespace {
void SetRotation(const RotationData& r, const Quat& q) { r.local ? r.t->SetLocalRotation(q) : r.t->SetRotation(q); }
}  // namespace

// Works from the stored start on every call, so rounding errors do not build up from frame to
// frame.
void ApplyRotation(RotationData& r, float e) {
  if (r.lookAt || r.quatEnd || r.mode == RotateMode::Fast) {
    // slerp takes the shorter way round: from 0 to 270 degrees about one axis it turns 90 degrees
    // backwards.
    SetRotation(r, glm::slerp(r.startQ, r.targetQ, e));
  } else if (r.mode == RotateMode::FastBeyond360) {
    // Blends plain numbers, so whole turns survive: from 0 to 720, e = 0.5 stands at 360.
    SetRotation(r, FromEuler(r.startE + (r.endE - r.startE) * e));
  } else if (r.mode == RotateMode::WorldAxisAdd) {
    // Multiplied on the left, the turn goes about the world axes, and the world rotation is
    // written even when `local` is set. The branch below multiplies on the right and turns about
    // the object's own axes.
    r.t->SetRotation(FromEuler(r.endE * e) * r.startWorld);
  } else {
    SetRotation(r, r.startQ * FromEuler(r.endE * e));
  }
}

// Swaps the ends: the current rotation becomes the end, and the given one is applied at once, for
// StartRotation to read as the start. With a yaw of 30 and an end of 90 it jumps to 90, or to 120
// if relative, and plays back to 30. False means nothing was changed.
bool RotationFrom(RotationData& r, bool& relative) {
  if (r.quatEnd || r.lookAt) return false;  // From() is for Euler ends
  Vec3 current = ToEuler(r.local ? r.t->localRotation() : r.t->rotation());
  Vec3 from = relative ? current + r.endE : r.endE;
  r.endE = current;
  // endE now holds an absolute rotation. Left relative, or in a mode that adds endE to the start,
  // the tween would overshoot it.
  relative = false;
  if (r.mode == RotateMode::WorldAxisAdd || r.mode == RotateMode::LocalAxisAdd) r.mode = RotateMode::Fast;
  SetRotation(r, FromEuler(from));
  return true;
}

namespace {

template <class Setup>
Tween MakeRotation(Transform& t, float duration, Setup&& setup) {
  TweenSystem* s = detail::CurrentTweenSystem();
  if (!s) return {};
  uint32_t i = s->rotations().Acquire();
  RotationData& r = s->rotations()[i];
  r = RotationData{};
  r.t = &t;
  // Setup follows the reset, which would wipe it, and comes before Start, so the tween begins with
  // complete data.
  setup(r);
  Tween tween(s->Start(TweenKind::Rotation, i, duration));
  s->state(tween.ref().slot).SetTargetObject(t);
  return tween;
}

// Valid only for a pointer that was a Transform* when it became void*, as the `&t` passed by the
// callers below is.
Transform& T(void* o) { return *static_cast<Transform*>(o); }

}  // namespace

Tween Tween::Move(Transform& t, const Vec3& end, float duration, bool snapping) {
  return PropertyTween<Vec3>(
      t, &t, &t, [](void* o, int) { return T(o).position(); }, [](void* o, int, const Vec3& v) { T(o).SetPosition(v); },
      end, duration, snapping, 0, TweenKind::Position);
}

// The setter reads the position afresh and replaces one component: axis 1 and value 5 turn (1, 2,
// 3) into (1, 5, 3). Tweens of different axes can therefore run on one Transform together.
static Tween MoveAxis(Transform& t, int axis, float end, float duration) {
  return PropertyTween<float>(
      t, &t, &t, [](void* o, int axis) { return T(o).position()[axis]; },
      [](void* o, int axis, const float& v) {
        Vec3 pos = T(o).position();
        pos[axis] = v;
        T(o).SetPosition(pos);
      },
      end, duration, false, axis);
}
Tween Tween::MoveX(Transform& t, float end, float duration) { return MoveAxis(t, 0, end, duration); }
Tween Tween::MoveY(Transform& t, float end, float duration) { return MoveAxis(t, 1, end, duration); }
Tween Tween::MoveZ(Transform& t, float end, float duration) { return MoveAxis(t, 2, end, duration); }

Tween Tween::LocalMove(Transform& t, const Vec3& end, float duration, bool snapping) {
  return PropertyTween<Vec3>(
      t, &t, &t, [](void* o, int) { return T(o).localPosition(); },
      [](void* o, int, const Vec3& v) { T(o).SetLocalPosition(v); }, end, duration, snapping, 0,
      TweenKind::LocalPosition);
}

Tween Tween::Rotate(Transform& t, const Vec3& end, float duration, RotateMode mode) {
  return MakeRotation(t, duration, [&](RotationData& r) { r.endE = end, r.mode = mode; });
}

Tween Tween::RotateQuaternion(Transform& t, const Quat& end, float duration) {
  return MakeRotation(t, duration, [&](RotationData& r) { r.endQ = end, r.quatEnd = true; });
}

Tween Tween::LocalRotate(Transform& t, const Vec3& end, float duration, RotateMode mode) {
  return MakeRotation(t, duration, [&](RotationData& r) { r.endE = end, r.mode = mode, r.local = true; });
}

Tween Tween::LocalRotateQuaternion(Transform& t, const Quat& end, float duration) {
  return MakeRotation(t, duration, [&](RotationData& r) { r.endQ = end, r.quatEnd = true, r.local = true; });
}

Tween Tween::LocalEulerAngles(Transform& t, const Vec3& end, float duration) {
  return PropertyTween<Vec3>(
      t, &t, &t, [](void* o, int) { return T(o).localEulerAngles(); },
      [](void* o, int, const Vec3& v) { T(o).SetLocalEulerAngles(v); }, end, duration);
}

Tween Tween::Scale(Transform& t, const Vec3& end, float duration) {
  return PropertyTween<Vec3>(
      t, &t, &t, [](void* o, int) { return T(o).localScale(); },
      [](void* o, int, const Vec3& v) { T(o).SetLocalScale(v); }, end, duration, false, 0, TweenKind::LocalScale);
}

Tween Tween::Scale(Transform& t, float end, float duration) { return Scale(t, Vec3(end), duration); }

Tween Tween::LookAt(Transform& t, const Vec3& worldPoint, float duration, const Vec3& up) {
  // `local` stays false, so the turn is computed and written in world space.
  return MakeRotation(t, duration, [&](RotationData& r) { r.lookAt = true, r.lookPoint = worldPoint, r.up = up; });
}

}  // namespace mech
