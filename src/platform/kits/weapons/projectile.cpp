/*
 * Moves an object by its transform: Update steers, sweeps the coming step, then either moves the
 * full length or stops at the hit and reports it to the ProjectileDamage beside it. That component
 * also tells whether the flight is still live; without it, the first hit despawns the object.
 * BulletProjectile changes only the steering, bending the path under gravity.
 */
#include "platform/kits/weapons/projectile.h"

#include "platform/core/binding_json.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/kits/weapons/object_pool.h"
#include "platform/kits/weapons/projectile_damage.h"
#include "platform/kits/weapons/weapon_targets.h"
#include "platform/physics/physics.h"

namespace mech {

ProjectileDamage* Projectile::damage() const { return GetComponent<ProjectileDamage>(); }

void Projectile::Launch(GameObject* owner, GameObject* lockedTarget, const Vec3& direction) {
  target = lockedTarget;
  Vec3 dir = glm::length(direction) > 1e-6f ? glm::normalize(direction) : transform().forward();
  transform().SetRotation(LookRotation(dir));
  velocity_ = dir * speed;
  distanceFlown_ = 0.0f;
  if (auto* d = damage()) d->Launch(owner);
}

void Projectile::OnEnable() {
  // Gives a reused copy a fresh flight along its current forward; a Launch that follows replaces
  // this with the real direction.
  velocity_ = transform().forward() * speed;
  distanceFlown_ = 0.0f;
}

bool Projectile::Ignored(const Collider& c) const {
  const GameObject& go = c.gameObject();
  if (IsPartOf(go, &gameObject())) return true;
  auto* d = damage();
  return d && IsPartOf(go, d->owner.get());
}

// Tries the sphere first and takes its hit unless that collider is to be ignored. In that case, or
// with no radius, it walks the hits of a centre ray and takes the first that is not ignored.
bool Projectile::Sweep(const Vec3& from, const Vec3& dir, float length, RaycastHit& hit) const {
  if (sweepRadius > 0.0f) {
    RaycastHit first;
    if (!Physics::SphereCast(from, sweepRadius, dir, first, length, hitMask, QueryTriggers::Ignore)) return false;
    if (first.collider && !Ignored(*first.collider)) {
      hit = first;
      return true;
    }
    // The nearest thing was our own or our owner's; look past it along the centre line.
  }
  // The ray is longer by the radius to match the sphere's reach: a step of 1.0 with radius 0.15
  // touches things 1.15 ahead.
  for (const RaycastHit& h : Physics::RaycastAll(from, dir, length + sweepRadius, hitMask, QueryTriggers::Ignore)) {
    if (h.collider && !Ignored(*h.collider)) {
      hit = h;
      return true;
    }
  }
  return false;
}

void Projectile::Update() {
  float dt = Time::deltaTime();
  // Without elapsed time there is no step, and Steer with its hooks is not run either.
  if (dt <= 0.0f) return;
  ProjectileDamage* d = damage();
  if (d && !d->live()) return;
  Steer(dt);
  if (!isActiveAndEnabled() || (d && !d->live())) return;  // a hook may have ended the flight
  Vec3 step = velocity_ * dt;
  float length = glm::length(step);
  if (length <= 0.0f) return;
  Vec3 dir = step / length;
  Vec3 from = transform().position();
  RaycastHit hit;
  if (Sweep(from, dir, length, hit)) {
    // Moved to the contact before the hit is reported, so a hit hook that reads the transform
    // finds the projectile there.
    transform().SetPosition(from + dir * hit.distance);
    distanceFlown_ += hit.distance;
    if (!d) {
      ObjectPool::Despawn(gameObject());
      return;
    }
    if (d->Hit(*hit.collider, hit.point)) return;
    // Not armed yet, or hits switched off: carry on through.
    transform().SetPosition(from + step);
    // For a step of 2.0 with a hit at 0.5, the 0.5 is already counted and the remaining 1.5 is
    // added here.
    distanceFlown_ += length - hit.distance;
    return;
  }
  transform().SetPosition(from + step);
  distanceFlown_ += length;
}

void Projectile::Bind(TypeBinder<Projectile>& b) {
  b.Field("speed", &Projectile::speed)
      .Field("sweepRadius", &Projectile::sweepRadius)
      .Field("target", &Projectile::target)
      .ReadOnly("velocity", [](Projectile& p) { return p.velocity(); })
      .ReadOnly("distanceFlown", [](Projectile& p) { return p.distanceFlown(); });
}

// Update reads the velocity after this call, so the change counts in the same frame. With gravity
// 10 downward, scale 0.5 and dt 0.02, the vertical speed drops by 0.1. The object is turned to
// face along the new path.
void BulletProjectile::Steer(float dt) {
  if (gravityScale == 0.0f) return;
  Vec3 v = velocity() + Physics::gravity() * gravityScale * dt;
  SetVelocity(v);
  if (glm::length(v) > 1e-6f) transform().SetRotation(LookRotation(glm::normalize(v)));
}

void BulletProjectile::Bind(TypeBinder<BulletProjectile>& b) {
  b.Field("gravityScale", &BulletProjectile::gravityScale);
}

}  // namespace mech
