#pragma once
// Close combat of a walking character: a swing that hurts what stands in front a moment after it
// starts, and blockable damage: a hit from the front while blocking lands only in part.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace mech {

class MeleeManager : public Behaviour {
  MECH_COMPONENT(MeleeManager, Behaviour)

 public:
  int32_t damage = 50;
  float attackRange = 1.4f;  // centre of the hit sphere, in front of the character
  float attackRadius = 1.1f;
  float attackHeight = 1.0f;
  float hitDelay = 0.18f;  // seconds from the start of a swing to the hit
  float attackCooldown = 0.5f;
  float blockAngle = 75.0f;  // half-angle of the front a block covers
  float blockedDamageFraction = 0.2f;
  int hitLayers = ~0;
  std::vector<std::string> targetTags;  // empty: anything that is not this character
  bool isBlocking = false;

  bool isAttacking() const { return attackTimer_ > 0.0f; }

  // Starts a swing unless one is cooling down; true when it started.
  bool Attack();
  // Damage that a block may soften. Passes the rest to the character's damage entry and returns
  // what landed.
  float TakeBlockableDamage(float amount, GameObject* attacker);
  // Whether a hit from `attacker` would be blocked now.
  bool Blocks(const GameObject* attacker) const;

  // What a landed swing does to each object hit; without it the object gets the message
  // "ApplyDamage" with a damage record.
  std::function<void(MeleeManager&, GameObject& target, int32_t damage)> hitHook;

  static void Bind(TypeBinder<MeleeManager>& b);

 protected:
  void Update() override;

 private:
  void LandHit();
  float attackTimer_ = 0.0f;
  float cooldownTimer_ = 0.0f;
  bool hitPending_ = false;
};

}  // namespace mech
