#pragma once
// An enemy of the enemy kit: health, a damage call, a death event, and a plain fighting brain.
// It picks a target (the game's targetHook, else the nearest object tagged targetTag), walks to it
// while it is within detectRange (through a NavMeshAgent on its object when it stands on the
// surface, else straight across the ground), and strikes within attackRange every attackCooldown
// seconds. Blows reach the player through the PlayerDamageBridge on the target.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/hook_table.h"
#include "platform/core/math.h"

namespace mech {

class NavMeshAgent;
class Animator;

// One incoming hit as the damage hook sees it; the hook may change `amount`.
struct AIDamage {
  float amount = 0.0f;
  Ref<GameObject> attacker;
  Vec3 ragdollForce{0.0f};
  bool critical = false;
};

class AIEnemy : public Behaviour {
  MECH_COMPONENT(AIEnemy, Behaviour)

 public:
  float health = 100.0f;
  float maxHealth = 100.0f;
  float criticalMultiplier = 2.0f;

  Ref<Transform> target;
  std::string targetTag = "Player";
  float detectRange = 60.0f;
  float attackRange = 2.0f;
  float attackDamage = 10.0f;
  float attackCooldown = 1.2f;  // game seconds between blows
  float attackWindup = 0.25f;   // game seconds from coming within reach to the first blow
  float moveSpeed = 3.5f;       // when walking without a navigation agent
  float turnSpeed = 360.0f;     // degrees per second
  float corpseLifetime = 5.0f;  // game seconds a dead enemy stays; < 0 keeps it
  // Animation parameters set when there is an Animator on the object; empty names are skipped.
  std::string movingBool = "Moving";
  std::string attackTrigger = "Attack";
  std::string deathTrigger = "Death";

  // A hit: amount, who dealt it (may be null), the push for the body when it dies, and whether it
  // was a critical hit (counts criticalMultiplier times).
  void Damage(float amount, GameObject* attacker, Vec3 ragdollForce, bool critical);
  void Kill(GameObject* attacker = nullptr) { Damage(health + 1.0f, attacker, Vec3(0.0f), false); }
  bool dead() const { return dead_; }
  bool attacking() const { return inReach_; }
  GameObject* lastAttacker() const { return lastAttacker_.get(); }
  int blowsLanded() const { return blows_; }

  // Per-enemy listeners of its death, and of every blow it lands.
  std::vector<std::function<void(AIEnemy&)>> onDeath;
  std::vector<std::function<void(AIEnemy&, GameObject& victim)>> onAttack;

  // ---- hooks the game installs in its engine (shared by every enemy there)
  static inline const HookPoint<bool(AIEnemy&, AIDamage&)> damageHook{"AIEnemy.damageHook"};  // false refuses the hit
  static inline const HookPoint<void(AIEnemy&)> deathHook{"AIEnemy.deathHook"};               // every enemy's death
  static inline const HookPoint<Transform*(AIEnemy&)> targetHook{"AIEnemy.targetHook"};  // whom to fight (null: nobody)

  void Update() override;
  static void Bind(TypeBinder<AIEnemy>& b);

 private:
  Transform* ResolveTarget();
  void Approach(const Vec3& goal, float dt);
  void Face(const Vec3& point, float dt);
  void Strike(GameObject& victim);
  void Die(const AIDamage& hit);
  void SetMoving(bool moving);
  bool dead_ = false;
  bool inReach_ = false;
  float nextBlowTime_ = 0.0f;
  int blows_ = 0;
  Ref<GameObject> lastAttacker_;
};

}  // namespace mech
