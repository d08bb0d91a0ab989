/*
 * Runs an enemy as a per-frame choice by distance: idle without a target in range, approach it, or
 * stand, turn and strike. Update makes that choice from ResolveTarget's answer, and Strike passes
 * the blow to whatever on the victim takes damage. Hits on the enemy itself come in through
 * Damage, which ends in Die once health runs out. From then on dead_ makes both Update and Damage
 * return at once, so death is handled a single time.
 */
#include "platform/kits/ai/ai_enemy.h"

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/binding_json.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/kits/ai/player_damage_bridge.h"
#include "platform/kits/weapons/health_pool.h"
#include "platform/kits/weapons/tagged_objects.h"
#include "platform/kits/weapons/weapon_targets.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"

namespace mech {

namespace {
Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }
}  // namespace

Transform* AIEnemy::ResolveTarget() {
  if (const auto& hook = HookTable::Get(gameObject().engine(), targetHook)) {
    target = hook(*this);
    return target.get();
  }
  // A target already set is kept while its object is active, even when another comes nearer; the
  // tag search runs only without one.
  if (target && target->gameObject().activeInHierarchy()) return target.get();
  Transform* best = nullptr;
  float bestDist = detectRange;
  Vec3 here = transform().position();
  for (const Ref<GameObject>& ref : gameObject().engine().System<TaggedObjects>().With(targetTag)) {
    GameObject* go = ref.get();
    if (!go || !go->CompareTag(targetTag) || !go->activeInHierarchy()) continue;
    float d = glm::length(go->transform().position() - here);
    // Starting bestDist at detectRange makes the search skip anything farther; on a tie the later
    // object wins.
    if (d <= bestDist) best = &go->transform(), bestDist = d;
  }
  target = best;
  return best;
}

void AIEnemy::SetMoving(bool moving) {
  if (movingBool.empty()) return;
  if (auto* anim = GetComponent<Animator>()) anim->SetBool(movingBool, moving);
}

void AIEnemy::Face(const Vec3& point, float dt) {
  Vec3 to = Flat(point - transform().position());
  // Straight above or below there is no direction to turn to, and normalizing a zero vector would
  // give NaN.
  if (glm::length(to) < 1e-4f) return;
  transform().SetRotation(RotateTowards(transform().rotation(), LookRotation(glm::normalize(to)), turnSpeed * dt));
}

void AIEnemy::Approach(const Vec3& goal, float dt) {
  auto* agent = GetComponent<NavMeshAgent>();
  if (agent && agent->isActiveAndEnabled() && agent->isOnNavMesh()) {
    // Stopping at 0.8 of attackRange (1.6 for a range of 2) brings the enemy clearly inside the
    // distance at which Update starts striking, not just to its edge.
    agent->stoppingDistance = attackRange * 0.8f;
    agent->isStopped = false;
    agent->SetDestination(goal);
    return;
  }
  Vec3 here = transform().position();
  Vec3 to = Flat(goal - here);
  float dist = glm::length(to);
  float reach = attackRange * 0.8f;
  if (dist <= reach) return;
  Face(goal, dt);
  // The step never passes the stopping distance: at 2.1 from the goal with reach 1.6, at most 0.5
  // is walked, however long the frame.
  float stepLen = std::min(moveSpeed * dt, dist - reach);
  transform().SetPosition(here + to / dist * stepLen);
}

void AIEnemy::Strike(GameObject& victim) {
  blows_++;
  if (!attackTrigger.empty())
    if (auto* anim = GetComponent<Animator>()) anim->SetTrigger(attackTrigger);
  // The damage calls below run game code that may destroy either object, so both are held by Ref
  // and checked before the listeners get them.
  Ref<AIEnemy> self(this);
  Ref<GameObject> victimRef(&victim);
  if (auto* bridge = victim.GetComponentInParent<PlayerDamageBridge>()) {
    bridge->Damage(attackDamage, &gameObject());
  } else if (auto* pool = victim.GetComponentInParent<HealthPool>()) {
    // Pools and receivers take whole numbers, while the bridge gets the float: 2.5 arrives here as
    // 3.
    pool->ApplyDamageRecord(DamageRecord{static_cast<int32_t>(std::lround(attackDamage)), &gameObject()});
  } else {
    FindDamageReceiver(victim).SendMessage(
        "ApplyDamage", std::any(DamageRecord{static_cast<int32_t>(std::lround(attackDamage)), &gameObject()}));
  }
  if (!self) return;
  for (auto& listener : std::vector(onAttack))
    if (victimRef) listener(*this, *victimRef);
}

void AIEnemy::Update() {
  if (dead_) return;
  float dt = Time::deltaTime();
  Transform* t = ResolveTarget();
  auto* agent = GetComponent<NavMeshAgent>();
  if (!t) {
    inReach_ = false;
    if (agent && agent->isOnNavMesh()) agent->isStopped = true;
    SetMoving(false);
    return;
  }
  Vec3 goal = t->position();
  float dist = glm::length(Flat(goal - transform().position()));
  if (dist > detectRange) {
    inReach_ = false;
    if (agent && agent->isOnNavMesh()) agent->isStopped = true;
    SetMoving(false);
    return;
  }
  if (dist > attackRange) {
    inReach_ = false;
    Approach(goal, dt);
    SetMoving(true);
    return;
  }
  if (agent && agent->isOnNavMesh()) agent->isStopped = true;
  SetMoving(false);
  Face(goal, dt);
  float now = Time::time();
  if (!inReach_) {
    inReach_ = true;
    // Taking the later time keeps a target from shortening the cooldown by stepping out and back.
    // After a blow at 10.0 the next is due at 11.2; a return at 10.5 still waits until 11.2, while
    // one at 12.0 waits for the windup, until 12.25.
    nextBlowTime_ = std::max(nextBlowTime_, now + attackWindup);
  }
  if (now >= nextBlowTime_) {
    nextBlowTime_ = now + attackCooldown;
    Strike(t->gameObject());
  }
}

void AIEnemy::Damage(float amount, GameObject* attacker, Vec3 ragdollForce, bool critical) {
  if (dead_) return;
  AIDamage hit{critical ? amount * criticalMultiplier : amount, attacker, ragdollForce, critical};
  const auto& hook = HookTable::Get(gameObject().engine(), damageHook);
  // The hook sees the amount with the critical multiplier already in it, and whatever it leaves in
  // hit.amount is what health loses.
  if (hook && !hook(*this, hit)) return;
  // The hook may itself have killed this enemy through a nested Damage call; going on would run
  // Die twice.
  if (dead_) return;
  if (hit.attacker) lastAttacker_ = hit.attacker;
  health -= hit.amount;
  if (health <= 0.0f) Die(hit);
}

void AIEnemy::Die(const AIDamage& hit) {
  // Set before any listener runs, so a Damage call made from one returns at once.
  dead_ = true;
  inReach_ = false;
  health = std::min(health, 0.0f);
  SetMoving(false);
  if (auto* agent = GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
  if (!deathTrigger.empty())
    if (auto* anim = GetComponent<Animator>()) anim->SetTrigger(deathTrigger);
  if (auto* body = GetComponent<Rigidbody>()) {
    // A kinematic body ignores forces, so this must come before the impulse.
    body->SetIsKinematic(false);
    if (glm::length(hit.ragdollForce) > 0.0f) body->AddForce(hit.ragdollForce, ForceMode::Impulse);
  }
  Ref<AIEnemy> self(this);
  // Looping over a copy lets a listener change onDeath, and self is checked each round because a
  // listener may destroy the enemy.
  for (auto& listener : std::vector(onDeath)) {
    if (!self) return;
    listener(*this);
  }
  if (self)
    if (const auto& hook = HookTable::Get(gameObject().engine(), deathHook)) hook(*this);
  if (self && corpseLifetime >= 0.0f) gameObject().engine().Destroy(&gameObject(), corpseLifetime);
}

void AIEnemy::Bind(TypeBinder<AIEnemy>& b) {
  b.Field("health", &AIEnemy::health)
      .Field("maxHealth", &AIEnemy::maxHealth)
      .Field("target", &AIEnemy::target)
      .Field("targetTag", &AIEnemy::targetTag)
      .Field("detectRange", &AIEnemy::detectRange)
      .Field("attackRange", &AIEnemy::attackRange)
      .Field("attackDamage", &AIEnemy::attackDamage)
      .Field("attackCooldown", &AIEnemy::attackCooldown)
      .Field("moveSpeed", &AIEnemy::moveSpeed)
      .ReadOnly("dead", [](AIEnemy& e) { return e.dead(); })
      .ReadOnly("attacking", [](AIEnemy& e) { return e.attacking(); })
      .ReadOnly("blowsLanded", [](AIEnemy& e) { return e.blowsLanded(); })
      .Op("Damage", &AIEnemy::Damage)
      .Op("Kill", &AIEnemy::Kill);
}

}  // namespace mech
