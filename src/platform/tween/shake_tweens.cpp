// Shakes and punches: offsets around the value the tween starts from, back to it at the end.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/tween/property_tween.h"
#include "platform/ui/rect_transform.h"

namespace mech {

namespace {

// The turning points of a shake: `vibrato` a second, each roughly back the way the previous one
// came, turned by up to `randomness` degrees, shrinking towards the end with fadeOut; the last
// one is the rest value itself.
// Written into `points`, whose room is kept from one shake to the next.
void ShakePoints(std::vector<Vec3>& points, float duration, const Vec3& strength, int vibrato, float randomness,
                 bool fadeOut, bool planar) {
  // One point for each move of the shake: vibrato 10 over 0.5 seconds gives 5. The floor of 2
  // leaves even the shortest shake one displaced point before the rest value.
  int n = std::max(2, static_cast<int>(std::lround(vibrato * duration)));
  // Fills all n places with zero. The loop below stops at n - 2, so the last point stays zero and
  // the shake ends on its rest value.
  points.assign(static_cast<size_t>(n), Vec3(0.0f));
  randomness = std::clamp(randomness, 0.0f, 180.0f);
  Vec3 dir;
  if (planar) {
    float a = glm::radians(Random::Range(0.0f, 360.0f));
    dir = Vec3(std::cos(a), std::sin(a), 0.0f);
  } else {
    dir = Random::onUnitSphere();
  }
  // The axis must not be zero when it is normalized. A random direction nearly parallel to dir
  // gives a vanishing cross product, so the Y axis is tried instead, then X for a dir that itself
  // lies along Y. In the planar case the axis is Z, which keeps dir in the XY plane.
  for (int i = 0; i < n - 1; i++) {
    if (i > 0) {
      float turn = Random::Range(-randomness, randomness);
      Vec3 axis = planar ? Vec3(0, 0, 1) : glm::cross(dir, Random::onUnitSphere());
      if (glm::length(axis) < 1e-4f) axis = glm::cross(dir, Vec3(0, 1, 0));
      if (glm::length(axis) < 1e-4f) axis = Vec3(1, 0, 0);
      // The turn is applied to -dir, so a turn of 0 goes straight back. Normalizing again keeps
      // rounding errors from changing the length over many points.
      dir = glm::normalize(AngleAxis(turn, glm::normalize(axis)) * -dir);
    }
    // With n = 5 the displaced points get 1, 0.75, 0.5 and 0.25 of the strength. Since n is at
    // least 2, the divisor is never zero.
    float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n - 1) : 1.0f;
    // The strength scales each axis on its own, so an axis with strength 0 does not move.
    points[static_cast<size_t>(i)] = dir * strength * fade;
  }
}

// Splits e into equal spans, one per point, the first leading from zero to points[0]. With 5
// points, e = 0.3 gives f = 1.5: halfway from points[0] to points[1]. At e = 1, f is 5, i is held
// at 4 and the mix factor is 1, which yields the last point. The list must not be empty, or size()
// - 1 wraps around.
Vec3 OffsetAt(const std::vector<Vec3>& points, float e) {
  float f = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(points.size());
  size_t i = std::min(static_cast<size_t>(f), points.size() - 1);
  Vec3 from = i == 0 ? Vec3(0.0f) : points[i - 1];
  return glm::mix(from, points[i], std::min(f - static_cast<float>(i), 1.0f));
}

// A sine of `vibrato` half waves under a line falling to zero. With vibrato 10, e = 0.05 is the
// first peak, 0.95 of the strength. Half waves on the far side are scaled by elasticity, so 0
// never passes the rest value. The factor 1 - e makes the end land on rest.
Vec3 PunchOffset(const ShakeData& s, float e) {
  e = std::clamp(e, 0.0f, 1.0f);
  float swing = std::sin(e * glm::pi<float>() * static_cast<float>(std::max(s.vibrato, 1)));
  if (swing < 0.0f) swing *= std::clamp(s.elasticity, 0.0f, 1.0f);
  return s.strength * swing * (1.0f - e);
}

// Hands a new shake from MakeShake to Shake. `data` points into the system's own pool and is meant
// for filling in the settings at once, not for keeping.
struct NewShake {
  TweenSystem* system = nullptr;
  ShakeData* data = nullptr;
  Tween tween;
  explicit operator bool() const { return data != nullptr; }
};

NewShake MakeShake(Transform& t, ShakeChannel channel, float duration) {
  NewShake n;
  n.system = detail::CurrentTweenSystem();
  if (!n.system) return n;
  uint32_t i = n.system->shakes().Acquire();
  ShakeData& d = n.system->shakes()[i];
  std::vector<Vec3> room = std::move(d.points);  // a reused place keeps its points' room
  // A reused place still holds the settings of its last shake. The fills set just the fields they
  // need, `punch` for punches alone, so the others have to come from the defaults.
  d = ShakeData{};
  d.points = std::move(room);
  d.points.clear();
  d.t = &t;
  d.channel = channel;
  n.data = &d;
  n.tween = Tween(n.system->Start(TweenKind::Shake, i, duration));
  TweenState& c = n.system->state(n.tween.ref().slot);
  // Linear progress passes the evenly spaced turning points at an even pace.
  c.ease = Ease::Linear;
  c.SetTargetObject(t);
  return n;
}

}  // namespace

// Has to run before ApplyShake, which builds on the rest value and the points stored here. Reading
// them at this moment lets the target move freely until then.
void StartShake(ShakeData& s, float duration) {
  switch (s.channel) {
    case ShakeChannel::LocalPosition:
      s.rest = s.t->localPosition();
      break;
    case ShakeChannel::LocalRotation:
      s.restQ = s.t->localRotation();
      break;
    case ShakeChannel::LocalScale:
      s.rest = s.t->localScale();
      break;
    case ShakeChannel::AnchoredPosition:
      s.rest = s.rt->anchoredPosition3D();
      break;
  }
  // A punch is computed by formula in PunchOffset and needs no points. Anchored positions shake in
  // the plane, leaving z alone.
  if (!s.punch)
    ShakePoints(s.points, duration, s.strength, s.vibrato, s.randomness, s.fadeOut,
                s.channel == ShakeChannel::AnchoredPosition);
}

// Each call writes rest plus offset instead of adding to the current value, so nothing
// accumulates, and an offset of zero restores the rest value.
void ApplyShake(const ShakeData& s, bool snapping, float e) {
  Vec3 offset = s.punch ? PunchOffset(s, e) : OffsetAt(s.points, e);
  // Rounds the offset, not the sum: a rest of 10.5 with an offset of 2.4 gives 12.5, and the tween
  // can still end on exactly 10.5.
  if (snapping) offset = glm::round(offset);
  switch (s.channel) {
    case ShakeChannel::LocalPosition:
      s.t->SetLocalPosition(s.rest + offset);
      break;
    case ShakeChannel::LocalRotation:
      // The offset is in Euler degrees. Multiplied on the right, it turns about the axes of the
      // rest rotation.
      s.t->SetLocalRotation(s.restQ * FromEuler(offset));
      break;
    case ShakeChannel::LocalScale:
      s.t->SetLocalScale(s.rest + offset);
      break;
    case ShakeChannel::AnchoredPosition:
      s.rt->SetAnchoredPosition3D(s.rest + offset);
      break;
  }
}

namespace {}  // namespace

namespace {
// A shake (or punch) of `channel`, set up by `fill` before anything can play it.
template <class Fill>
Tween Shake(Transform& t, ShakeChannel channel, float duration, bool snapping, Fill&& fill) {
  NewShake n = MakeShake(t, channel, duration);
  if (!n) return {};
  // Runs after MakeShake has reset the data, so these settings are not wiped.
  fill(*n.data);
  n.system->state(n.tween.ref().slot).snapping = snapping;
  return n.tween;
}
}  // namespace

Tween Tween::ShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato, float randomness,
                           bool snapping, bool fadeOut) {
  return Shake(t, ShakeChannel::LocalPosition, duration, snapping, [&](ShakeData& c) {
    c.strength = strength, c.vibrato = vibrato, c.randomness = randomness, c.fadeOut = fadeOut;
  });
}

Tween Tween::ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool snapping,
                           bool fadeOut) {
  return ShakePosition(t, duration, Vec3(strength), vibrato, randomness, snapping, fadeOut);
}

Tween Tween::ShakeRotation(Transform& t, float duration, const Vec3& strength, int vibrato, float randomness,
                           bool fadeOut) {
  return Shake(t, ShakeChannel::LocalRotation, duration, false, [&](ShakeData& c) {
    c.strength = strength, c.vibrato = vibrato, c.randomness = randomness, c.fadeOut = fadeOut;
  });
}

Tween Tween::ShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return ShakeRotation(t, duration, Vec3(strength), vibrato, randomness, fadeOut);
}

Tween Tween::ShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return Shake(t, ShakeChannel::LocalScale, duration, false, [&](ShakeData& c) {
    c.strength = Vec3(strength), c.vibrato = vibrato, c.randomness = randomness, c.fadeOut = fadeOut;
  });
}

Tween Tween::PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
  // With `punch` set, randomness and fadeOut play no part.
  return Shake(t, ShakeChannel::LocalScale, duration, false, [&](ShakeData& c) {
    c.punch = true, c.strength = punch, c.vibrato = vibrato, c.elasticity = elasticity;
  });
}

Tween Tween::PunchPosition(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
  return Shake(t, ShakeChannel::LocalPosition, duration, false, [&](ShakeData& c) {
    c.punch = true, c.strength = punch, c.vibrato = vibrato, c.elasticity = elasticity;
  });
}

Tween Tween::ShakeAnchorPos(RectTransform& r, float duration, const Vec2& strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
  Tween tween = Shake(r.transform(), ShakeChannel::AnchoredPosition, duration, snapping, [&](ShakeData& c) {
    // StartShake and ApplyShake reach this channel through `rt`, so the fill must set it.
    c.rt = &r;
    c.strength = Vec3(strength, 0.0f), c.vibrato = vibrato, c.randomness = randomness, c.fadeOut = fadeOut;
  });
  // Filed under the element's Transform, alive as long as the RectTransform is.
  if (TweenState* c = detail::Find(tween.ref())) {
    c->targetLife = r.life();
    // The token is the raw pointer of targetLife and has to change together with it.
    c->targetToken = c->targetLife.get();
  }
  return tween;
}

Tween Tween::ShakeAnchorPos(RectTransform& r, float duration, float strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
  return ShakeAnchorPos(r, duration, Vec2(strength), vibrato, randomness, snapping, fadeOut);
}

}  // namespace mech
