#pragma once
// The foot soldier's mind, evaluated on every physics step: it chases the current player form,
// stops at its attack range and shoots (a ranged soldier) or stands ready (a melee one), walks its
// patrol points when the player gets away, and dies after enough hits. A 1-unit band past the
// attack range keeps it from flickering between chasing and attacking at the edge.
#include <vector>

#include "platform/core/runtime.h"
#include "platform/nav/nav_types.h"

namespace mech {

class Animator;
class AudioSource;
class GunScript;
class NavMeshAgent;

class Patrol : public Behaviour {
  MECH_COMPONENT(Patrol, Behaviour)

 public:
  // Run is the patrol state (moving between patrol points); walk and Die are never entered.
  enum class State { Idle = 0, walk = 1, Run = 2, Attack = 3, Die = 4, Chase = 5, Retrieve = 6 };
  enum class EnemyType { Melee = 0, Range = 1 };

  bool canBeChained = true;
  bool isGrounded = true;  // false for soldiers placed on buildings: they hold their roof
  Prefab DeathAnimation;   // the falling body left behind; the soldier itself goes at once
  std::vector<Vec3> points;
  int destPoint = 0;
  float StartChaseDistance = 60.0f;
  float LoseDistance = 150.0f;
  float AttackRange = 10.0f;  // also the agent's stopping distance
  int health = 100;
  float WalkSpeed = 2.5f;
  float ChaseSpeed = 5.0f;
  EnemyType enemyType = EnemyType::Range;
  State state = State::Idle;                 // Chase from the first frame on
  std::vector<Ref<GameObject>> BoomEffects;  // one of them is shown where the soldier died
  Ref<GameObject> EnemyMesh;

  // A hit of the player's weapons: 100 health a hit; the killing hit reports the death.
  void OnHit(const Vec3& hitPosition);
  // The body falls or bursts, the template goes 2 s later. Kills that do not come through OnHit
  // (the slam box, the final shot, radius kills) call this directly and report it themselves.
  void Death();
  void Chase();
  void RangeAttacks();
  void MeleeAttacks() {}
  void Retrieve() { GotoNextPoint(); }
  void FindState();

  bool isDead() const { return isDead_; }
  int boomnum() const { return boomnum_; }
  NavMeshAgent* agent() const { return agent_.get(); }

  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;
  static void Bind(TypeBinder<Patrol>& b);

 private:
  void GotoNextPoint();
  void EnterAttack();
  bool HasCompletePathTo(const Vec3& target);
  void FacePlayer(const Vec3& playerPosition);
  void SetAnim(const char* parameter, bool value);
  Vec3 PlayerPosition() const;

  NavMeshPath navPath_;
  Ref<NavMeshAgent> agent_;
  Ref<Animator> Anim_;
  Ref<GunScript> gun_;
  int boomnum_ = 0;
  bool isDead_ = false;
  bool deathPlayed_ = false;  // Death runs its effects once, however many killers call it
};

}  // namespace mech

MECH_ENUM_NAMES(mech::Patrol::State, "Idle", "walk", "Run", "Attack", "Die", "Chase", "Retrieve")
MECH_ENUM_NAMES(mech::Patrol::EnemyType, "Melee", "Range")
