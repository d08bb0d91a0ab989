// Shakes and punches: offsets around the value the tween starts from, back to it at the end.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"

namespace mech {

namespace {

// The turning points of a shake: `vibrato` a second, each roughly back the way the previous one
// came, turned by up to `randomness` degrees, shrinking towards the end with fadeOut; the last
// one is the rest value itself.
std::vector<Vec3> ShakePoints(float duration, const Vec3& strength, int vibrato, float randomness, bool fadeOut,
                              bool planar) {
  int n = std::max(2, static_cast<int>(std::lround(vibrato * duration)));
  std::vector<Vec3> points(static_cast<size_t>(n), Vec3(0.0f));
  randomness = std::clamp(randomness, 0.0f, 180.0f);
  Vec3 dir;
  if (planar) {
    float a = glm::radians(Random::Range(0.0f, 360.0f));
    dir = Vec3(std::cos(a), std::sin(a), 0.0f);
  } else {
    dir = Random::onUnitSphere();
  }
  for (int i = 0; i < n - 1; i++) {
    if (i > 0) {
      float turn = Random::Range(-randomness, randomness);
      Vec3 axis = planar ? Vec3(0, 0, 1) : glm::cross(dir, Random::onUnitSphere());
      if (glm::length(axis) < 1e-4f) axis = glm::cross(dir, Vec3(0, 1, 0));
      if (glm::length(axis) < 1e-4f) axis = Vec3(1, 0, 0);
      dir = glm::normalize(AngleAxis(turn, glm::normalize(axis)) * -dir);
    }
    float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n - 1) : 1.0f;
    points[static_cast<size_t>(i)] = dir * strength * fade;
  }
  return points;
}

Vec3 OffsetAt(const std::vector<Vec3>& points, float e) {
  float f = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(points.size());
  size_t i = std::min(static_cast<size_t>(f), points.size() - 1);
  Vec3 from = i == 0 ? Vec3(0.0f) : points[i - 1];
  return glm::mix(from, points[i], std::min(f - static_cast<float>(i), 1.0f));
}

enum class Channel { LocalPosition, LocalRotation, LocalScale, AnchoredPosition };

class ShakeTween final : public TweenCore {
 public:
  Transform* t = nullptr;
  RectTransform* rt = nullptr;
  Channel channel = Channel::LocalPosition;
  Vec3 strength{1.0f};
  int vibrato = 10;
  float randomness = 90.0f;
  bool fadeOut = true;
  // Punch instead of shake: a damped swing along `strength`.
  bool punch = false;
  float elasticity = 1.0f;

  void Startup() override {
    switch (channel) {
      case Channel::LocalPosition:
        rest_ = t->localPosition();
        break;
      case Channel::LocalRotation:
        restQ_ = t->localRotation();
        break;
      case Channel::LocalScale:
        rest_ = t->localScale();
        break;
      case Channel::AnchoredPosition:
        rest_ = rt->anchoredPosition3D();
        break;
    }
    if (!punch)
      points_ = ShakePoints(duration, strength, vibrato, randomness, fadeOut, channel == Channel::AnchoredPosition);
  }

  void Apply(float e) override {
    Vec3 offset = punch ? PunchOffset(e) : OffsetAt(points_, e);
    if (snapping) offset = glm::round(offset);
    switch (channel) {
      case Channel::LocalPosition:
        t->SetLocalPosition(rest_ + offset);
        break;
      case Channel::LocalRotation:
        t->SetLocalRotation(restQ_ * FromEuler(offset));
        break;
      case Channel::LocalScale:
        t->SetLocalScale(rest_ + offset);
        break;
      case Channel::AnchoredPosition:
        rt->SetAnchoredPosition3D(rest_ + offset);
        break;
    }
  }

 private:
  Vec3 PunchOffset(float e) const {
    e = std::clamp(e, 0.0f, 1.0f);
    float swing = std::sin(e * glm::pi<float>() * static_cast<float>(std::max(vibrato, 1)));
    if (swing < 0.0f) swing *= std::clamp(elasticity, 0.0f, 1.0f);
    return strength * swing * (1.0f - e);
  }
  Vec3 rest_{0.0f};
  Quat restQ_ = Identity();
  std::vector<Vec3> points_;
};

std::shared_ptr<ShakeTween> NewShake(Transform& t, Channel channel, float duration) {
  auto core = std::make_shared<ShakeTween>();
  core->t = &t;
  core->channel = channel;
  core->duration = duration;
  core->ease = Ease::Linear;
  core->SetTargetObject(t);
  return core;
}

}  // namespace

Tween Tween::ShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato, float randomness,
                           bool snapping, bool fadeOut) {
  auto c = NewShake(t, Channel::LocalPosition, duration);
  c->strength = strength, c->vibrato = vibrato, c->randomness = randomness, c->snapping = snapping,
  c->fadeOut = fadeOut;
  return detail::Register(std::move(c));
}

Tween Tween::ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool snapping,
                           bool fadeOut) {
  return ShakePosition(t, duration, Vec3(strength), vibrato, randomness, snapping, fadeOut);
}

Tween Tween::ShakeRotation(Transform& t, float duration, const Vec3& strength, int vibrato, float randomness,
                           bool fadeOut) {
  auto c = NewShake(t, Channel::LocalRotation, duration);
  c->strength = strength, c->vibrato = vibrato, c->randomness = randomness, c->fadeOut = fadeOut;
  return detail::Register(std::move(c));
}

Tween Tween::ShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return ShakeRotation(t, duration, Vec3(strength), vibrato, randomness, fadeOut);
}

Tween Tween::ShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  auto c = NewShake(t, Channel::LocalScale, duration);
  c->strength = Vec3(strength), c->vibrato = vibrato, c->randomness = randomness, c->fadeOut = fadeOut;
  return detail::Register(std::move(c));
}

Tween Tween::PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
  auto c = NewShake(t, Channel::LocalScale, duration);
  c->punch = true, c->strength = punch, c->vibrato = vibrato, c->elasticity = elasticity;
  return detail::Register(std::move(c));
}

Tween Tween::PunchPosition(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
  auto c = NewShake(t, Channel::LocalPosition, duration);
  c->punch = true, c->strength = punch, c->vibrato = vibrato, c->elasticity = elasticity;
  return detail::Register(std::move(c));
}

Tween Tween::ShakeAnchorPos(RectTransform& r, float duration, const Vec2& strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
  auto c = NewShake(r.transform(), Channel::AnchoredPosition, duration);
  c->rt = &r;
  c->targetLife = r.life();
  c->strength = Vec3(strength, 0.0f), c->vibrato = vibrato, c->randomness = randomness, c->snapping = snapping;
  c->fadeOut = fadeOut;
  return detail::Register(std::move(c));
}

Tween Tween::ShakeAnchorPos(RectTransform& r, float duration, float strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
  return ShakeAnchorPos(r, duration, Vec2(strength), vibrato, randomness, snapping, fadeOut);
}

}  // namespace mech
