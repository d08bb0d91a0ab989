// Tweens of a Transform: moves, rotations, scales, look-at.
#include "platform/core/transform.h"
#include "platform/tween/property_tween.h"

namespace mech {

using detail::PropertyTween;

namespace {

class RotationTween final : public TweenCore {
 public:
  Transform* t = nullptr;
  bool local = false;
  RotateMode mode = RotateMode::Fast;
  bool quatEnd = false;
  Quat endQ = Identity();
  Vec3 endE{0.0f};
  bool lookAt = false;
  Vec3 lookPoint{0.0f};
  Vec3 up = kUp;

  void Startup() override {
    startQ_ = Get();
    startWorld_ = t->rotation();
    if (lookAt) {
      Vec3 d = lookPoint - t->position();
      targetQ_ = glm::length(d) > 1e-6f ? LookRotation(d, up) : startQ_;
      if (local && t->parent()) targetQ_ = glm::inverse(t->parent()->rotation()) * targetQ_;
    } else if (quatEnd) {
      targetQ_ = relative ? startQ_ * endQ : endQ;
    } else if (mode == RotateMode::Fast) {
      targetQ_ = relative ? startQ_ * FromEuler(endE) : FromEuler(endE);
    } else if (mode == RotateMode::FastBeyond360) {
      startE_ = ToEuler(startQ_);
      if (relative) endE += startE_;
    }
  }

  void Apply(float e) override {
    if (lookAt || quatEnd || mode == RotateMode::Fast) {
      Set(glm::slerp(startQ_, targetQ_, e));
    } else if (mode == RotateMode::FastBeyond360) {
      Set(FromEuler(startE_ + (endE - startE_) * e));
    } else if (mode == RotateMode::WorldAxisAdd) {
      t->SetRotation(FromEuler(endE * e) * startWorld_);
    } else {
      Set(startQ_ * FromEuler(endE * e));
    }
  }

  void ApplyFrom() override {
    if (quatEnd || lookAt) return;  // From() is for Euler ends
    Vec3 current = ToEuler(Get());
    Vec3 from = relative ? current + endE : endE;
    endE = current;
    relative = false;
    if (mode == RotateMode::WorldAxisAdd || mode == RotateMode::LocalAxisAdd) mode = RotateMode::Fast;
    Set(FromEuler(from));
  }

 private:
  Quat Get() const { return local ? t->localRotation() : t->rotation(); }
  void Set(const Quat& q) const { local ? t->SetLocalRotation(q) : t->SetRotation(q); }
  Quat startQ_ = Identity(), startWorld_ = Identity(), targetQ_ = Identity();
  Vec3 startE_{0.0f};
};

Tween MakeRotation(Transform& t, float duration, const std::function<void(RotationTween&)>& setup) {
  auto core = std::make_shared<RotationTween>();
  core->t = &t;
  core->duration = duration;
  core->SetTargetObject(t);
  setup(*core);
  return detail::Register(std::move(core));
}

}  // namespace

Tween Tween::Move(Transform& t, const Vec3& end, float duration, bool snapping) {
  Transform* p = &t;
  return PropertyTween<Vec3>(
      t, p, [p] { return p->position(); }, [p](const Vec3& v) { p->SetPosition(v); }, end, duration, snapping);
}

static Tween MoveAxis(Transform& t, int axis, float end, float duration) {
  Transform* p = &t;
  return PropertyTween<float>(
      t, p, [p, axis] { return p->position()[axis]; },
      [p, axis](const float& v) {
        Vec3 pos = p->position();
        pos[axis] = v;
        p->SetPosition(pos);
      },
      end, duration);
}
Tween Tween::MoveX(Transform& t, float end, float duration) { return MoveAxis(t, 0, end, duration); }
Tween Tween::MoveY(Transform& t, float end, float duration) { return MoveAxis(t, 1, end, duration); }
Tween Tween::MoveZ(Transform& t, float end, float duration) { return MoveAxis(t, 2, end, duration); }

Tween Tween::LocalMove(Transform& t, const Vec3& end, float duration, bool snapping) {
  Transform* p = &t;
  return PropertyTween<Vec3>(
      t, p, [p] { return p->localPosition(); }, [p](const Vec3& v) { p->SetLocalPosition(v); }, end, duration,
      snapping);
}

Tween Tween::Rotate(Transform& t, const Vec3& end, float duration, RotateMode mode) {
  return MakeRotation(t, duration, [&](RotationTween& r) { r.endE = end, r.mode = mode; });
}

Tween Tween::RotateQuaternion(Transform& t, const Quat& end, float duration) {
  return MakeRotation(t, duration, [&](RotationTween& r) { r.endQ = end, r.quatEnd = true; });
}

Tween Tween::LocalRotate(Transform& t, const Vec3& end, float duration, RotateMode mode) {
  return MakeRotation(t, duration, [&](RotationTween& r) { r.endE = end, r.mode = mode, r.local = true; });
}

Tween Tween::LocalRotateQuaternion(Transform& t, const Quat& end, float duration) {
  return MakeRotation(t, duration, [&](RotationTween& r) { r.endQ = end, r.quatEnd = true, r.local = true; });
}

Tween Tween::LocalEulerAngles(Transform& t, const Vec3& end, float duration) {
  Transform* p = &t;
  return PropertyTween<Vec3>(
      t, p, [p] { return p->localEulerAngles(); }, [p](const Vec3& v) { p->SetLocalEulerAngles(v); }, end, duration);
}

Tween Tween::Scale(Transform& t, const Vec3& end, float duration) {
  Transform* p = &t;
  return PropertyTween<Vec3>(
      t, p, [p] { return p->localScale(); }, [p](const Vec3& v) { p->SetLocalScale(v); }, end, duration);
}

Tween Tween::Scale(Transform& t, float end, float duration) { return Scale(t, Vec3(end), duration); }

Tween Tween::LookAt(Transform& t, const Vec3& worldPoint, float duration, const Vec3& up) {
  return MakeRotation(t, duration, [&](RotationTween& r) { r.lookAt = true, r.lookPoint = worldPoint, r.up = up; });
}

}  // namespace mech
