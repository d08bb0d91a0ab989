/*
 * Adds turning at a limited rate to the base projectile: Projectile::Update calls Steer before
 * each step, and the velocity set here is the one that step uses.
 */
#include "platform/kits/weapons/homing_missile.h"

#include "platform/core/binding_json.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace mech {

void HomingMissile::Launch(GameObject* owner, GameObject* lockedTarget, const Vec3& direction) {
  // A reused missile may still hold these values from its last flight.
  endExecution = false;
  flightTime_ = 0.0f;
  Projectile::Launch(owner, lockedTarget, direction);
}

void HomingMissile::Steer(float dt) {
  flightTime_ += dt;
  if (const auto& hook = HookTable::Get(gameObject().engine(), steerHook)) {
    Ref<HomingMissile> self(this);
    hook(*this);
    // The hook may have destroyed or switched off the missile.
    if (!self || !isActiveAndEnabled()) return;
  }
  if (endExecution || !target || flightTime_ < homingDelay) return;
  Vec3 to = target->transform().position() + targetOffset - transform().position();
  if (glm::length(to) < 1e-4f) return;
  Quat wanted = LookRotation(glm::normalize(to));
  // At 180 degrees per second and a dt of 0.02, this turns by at most 3.6 degrees.
  transform().SetRotation(RotateTowards(transform().rotation(), wanted, turnRate * dt));
  SetVelocity(transform().forward() * speed);
}

void HomingMissile::Bind(TypeBinder<HomingMissile>& b) {
  b.Field("turnRate", &HomingMissile::turnRate)
      .Field("homingDelay", &HomingMissile::homingDelay)
      .Field("targetOffset", &HomingMissile::targetOffset)
      .Field("endExecution", &HomingMissile::endExecution);
}

}  // namespace mech
