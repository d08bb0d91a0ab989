#pragma once
// The explosive part of a projectile (a shell, a missile, a bomb): when its ProjectileDamage
// activates, everything within explosionRadius is pushed away and everything within damageRadius
// that the projectile may hurt gets the message "ApplyDamage" with the projectile's record, once
// per receiving object. Without a ProjectileDamage beside it the explosion only pushes.
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/hook_table.h"
#include "platform/core/math.h"
#include "platform/core/prefab.h"
#include "platform/physics/physics_types.h"

namespace mech {

class ExplosiveShell;

// One explosion as the game's hook sees it. The hook may clear `push` or `damage` to take that
// part over itself.
struct ExplosionEvent {
  ExplosiveShell& shell;
  Vec3 centre;
  float radius;                             // the explosion radius
  const std::vector<Collider*>& colliders;  // within `radius`, nearest first
  bool push = true;
  bool damage = true;
};

class ExplosiveShell : public Behaviour {
  MECH_COMPONENT(ExplosiveShell, Behaviour)

 public:
  ExplosiveShell() { SetThinks(false); }

  float explosionRadius = 8.0f;  // bodies inside are pushed
  float damageRadius = 5.0f;     // receivers inside are hurt
  float explosionForce = 20.0f;  // impulse at the centre, fading to nothing at the radius
  float upwardsModifier = 3.0f;  // the push acts as if from this far below the centre
  int layerMask = kAllLayers;
  Prefab explosionEffect;
  float explosionEffectLifetime = 4.0f;

  // Explodes at `centre` (the projectile's activation calls this).
  void Explode(const Vec3& centre);
  int explosionCount() const { return explosions_; }

  static inline const HookPoint<void(ExplosionEvent&)> explosionHook{"ExplosiveShell.explosionHook"};

  static void Bind(TypeBinder<ExplosiveShell>& b);

 private:
  int explosions_ = 0;
};

}  // namespace mech
