#pragma once
// On a soldier's muzzle-flash object: each bullet particle that hits a player form hurts it,
// through whichever receiver the form has first: the third-person character, the jet's health
// pool, or the form's PlayerHealth.
#include "platform/core/runtime.h"

namespace mech {

class OnParticleBulletCollision : public Behaviour {
  MECH_COMPONENT(OnParticleBulletCollision, Behaviour)

 public:
  OnParticleBulletCollision() { SetThinks(false); }
  int damage = 6;    // per particle hit
  Prefab hitImpact;  // sparks on the body that was hit

  void OnParticleCollision(GameObject& other) override { Hit(other); }
  void OnCollisionEnter(const Collision& collision) override;
  // What one hit on `target` does; also reachable by name for tools. Without a contact point the
  // sparks go on the target's body at a random height.
  void Hit(GameObject& target);
  void HitAt(GameObject& target, const Vec3& at);

  static void Bind(TypeBinder<OnParticleBulletCollision>& b);
};

}  // namespace mech
