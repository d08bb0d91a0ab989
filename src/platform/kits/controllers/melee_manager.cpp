/*
 * Runs a timed swing and a frontal guard. Attack starts two timers, Update counts them down, and
 * when the delay runs out LandHit tests a sphere in front of the character and strikes each object
 * in it once, through hitHook or an ApplyDamage message. Incoming blows take another path:
 * TakeBlockableDamage asks Blocks whether the guard covers the attacker, scales the amount and
 * hands it to the ThirdPersonController on the same object.
 */
#include "platform/kits/controllers/melee_manager.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <unordered_set>

#include "platform/core/binding_json.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/kits/controllers/third_person_controller.h"
#include "platform/kits/weapons/damage_record.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace mech {

bool MeleeManager::Attack() {
  if (cooldownTimer_ > 0.0f) return false;
  attackTimer_ = std::max(hitDelay, 0.0f);
  // The cooldown lasts at least as long as the delay, so a second swing cannot start before the
  // first has landed: a delay of 0.8 with a cooldown of 0.5 gives 0.8.
  cooldownTimer_ = std::max(attackCooldown, attackTimer_);
  hitPending_ = true;
  // Update fires only when a positive timer runs out, so a swing without delay has to land here.
  if (attackTimer_ <= 0.0f) LandHit();
  return true;
}

void MeleeManager::Update() {
  float dt = Time::deltaTime();
  cooldownTimer_ = std::max(0.0f, cooldownTimer_ - dt);
  if (attackTimer_ > 0.0f) {
    attackTimer_ -= dt;
    if (attackTimer_ <= 0.0f) LandHit();
  }
}

void MeleeManager::LandHit() {
  if (!hitPending_) return;
  hitPending_ = false;
  Transform& self = transform();
  // With the default range 1.4 and radius 1.1 the sphere reaches from 0.3 to 2.5 ahead of the
  // character's origin.
  Vec3 centre = self.position() + self.forward() * attackRange + kUp * attackHeight;
  PhysicsWorld& world = gameObject().engine().System<PhysicsWorld>();
  std::unordered_set<GameObject*> done;
  for (Collider* c : world.OverlapSphere(centre, attackRadius, hitLayers, QueryTriggers::Ignore)) {
    if (c->transform().IsChildOf(self)) continue;
    // One hit per thing struck: the body's object when the collider is part of one.
    GameObject* target = c->attachedRigidbody() ? &c->attachedRigidbody()->gameObject() : &c->gameObject();
    if (!done.insert(target).second) continue;
    if (!targetTags.empty() && std::find(targetTags.begin(), targetTags.end(), target->tag()) == targetTags.end())
      continue;
    if (hitHook) {
      hitHook(*this, *target, damage);
    } else {
      target->SendMessage("ApplyDamage", std::any(DamageRecord{damage, Ref<GameObject>(&gameObject())}));
    }
  }
}

bool MeleeManager::Blocks(const GameObject* attacker) const {
  if (!isBlocking) return false;
  if (!attacker) return true;  // a blow from nowhere in particular: the guard is up, it counts
  Vec3 to = attacker->transform().position() - transform().position();
  to.y = 0.0f;
  // An attacker straight above or below has no horizontal direction to measure, and counts as
  // blocked.
  if (glm::length(to) < 1e-4f) return true;
  Vec3 fwd = transform().forward();
  fwd.y = 0.0f;
  return AngleBetween(fwd, to) <= blockAngle;
}

// With the default fraction a blocked 50 lands as 10.
float MeleeManager::TakeBlockableDamage(float amount, GameObject* attacker) {
  float landed = Blocks(attacker) ? amount * blockedDamageFraction : amount;
  if (auto* character = GetComponent<ThirdPersonController>()) character->TakeDamage(landed);
  return landed;
}

void MeleeManager::Bind(TypeBinder<MeleeManager>& b) {
  b.Field("damage", &MeleeManager::damage)
      .Field("attackRange", &MeleeManager::attackRange)
      .Field("attackRadius", &MeleeManager::attackRadius)
      .Field("hitDelay", &MeleeManager::hitDelay)
      .Field("attackCooldown", &MeleeManager::attackCooldown)
      .Field("blockAngle", &MeleeManager::blockAngle)
      .Field("blockedDamageFraction", &MeleeManager::blockedDamageFraction)
      .Field("isBlocking", &MeleeManager::isBlocking)
      .ReadOnly("isAttacking", [](MeleeManager& m) { return m.isAttacking(); })
      .Op("Attack", &MeleeManager::Attack);
}

}  // namespace mech
