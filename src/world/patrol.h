#pragma once
// The foot soldier. In this build soldiers take hits and die but do not yet chase or shoot: the
// patrol, chase and attack states are still to come.
#include "platform/core/runtime.h"

namespace mech {

class Patrol : public Behaviour {
  MECH_COMPONENT(Patrol, Behaviour)

 public:
  enum class State { Idle = 0, walk = 1, Run = 2, Attack = 3, Die = 4, Chase = 5, Retrieve = 6 };
  enum class EnemyType { Melee = 0, Range = 1 };

  int health = 100;
  float AttackRange = 10.0f;
  bool isGrounded = true;
  State state = State::Idle;
  EnemyType enemyType = EnemyType::Range;
  float corpseSeconds = 3.0f;

  // A hit of the player's weapons: 100 health a hit; at 0 the soldier dies and reports itself.
  void OnHit(const Vec3& hitPosition);
  void Death();
  bool isDead() const { return state == State::Die; }

  static void Bind(TypeBinder<Patrol>& b);
};

}  // namespace mech

MECH_ENUM_NAMES(mech::Patrol::State, "Idle", "walk", "Run", "Attack", "Die", "Chase", "Retrieve")
MECH_ENUM_NAMES(mech::Patrol::EnemyType, "Melee", "Range")
