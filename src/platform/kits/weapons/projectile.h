#pragma once
// Projectile flight. A mover carries its object forward by its velocity each frame and sweeps a
// small sphere along the step first, so that a fast shot cannot pass through a thin wall or a
// soldier between two frames. What a hit means is the ProjectileDamage beside it.
//
// Movers fly by transform rather than by a physics body: the flight stays exact at any speed and
// costs no simulation. Parts of the projectile itself and of its owner are flown through.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_types.h"

namespace mech {

class ProjectileDamage;

class Projectile : public Behaviour {
  MECH_COMPONENT(Projectile, Behaviour)

 public:
  float speed = 60.0f;        // units per second along the flight direction
  float sweepRadius = 0.15f;  // 0: a thin ray
  int hitMask = kAllLayers;
  Ref<GameObject> target;  // what the launcher had locked when it fired (may be none)

  // Sets off along `direction` (the object's forward when zero). The launcher calls this after
  // placing the copy at its muzzle; ProjectileDamage's owner is set here too.
  virtual void Launch(GameObject* owner, GameObject* lockedTarget, const Vec3& direction);
  Vec3 velocity() const { return velocity_; }
  void SetVelocity(const Vec3& v) { velocity_ = v; }
  float distanceFlown() const { return distanceFlown_; }

  void OnEnable() override;
  void Update() override;

  static void Bind(TypeBinder<Projectile>& b);

 protected:
  // Turns the flight before each step; the base flies straight.
  virtual void Steer(float dt) {}
  ProjectileDamage* damage() const;

 private:
  // The first collider along the step that is neither this projectile nor its owner.
  bool Sweep(const Vec3& from, const Vec3& dir, float length, RaycastHit& hit) const;
  bool Ignored(const Collider& c) const;
  Vec3 velocity_{0.0f};
  float distanceFlown_ = 0.0f;
};

// A straight shot, optionally falling under gravity (a shell lobbed from a tank).
class BulletProjectile : public Projectile {
  MECH_COMPONENT(BulletProjectile, Projectile)

 public:
  float gravityScale = 0.0f;  // multiples of the physics gravity; 0 flies dead straight

  static void Bind(TypeBinder<BulletProjectile>& b);

 protected:
  void Steer(float dt) override;
};

}  // namespace mech
