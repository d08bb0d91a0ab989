#include "world/enemy_death_in_radius.h"

#include <algorithm>
#include <vector>

#include "gameplay/level_targets.h"
#include "platform/core/binding_json.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/tween/tween.h"
#include "world/patrol.h"

namespace mech {

void EnemyDeathInRadius::Bind(TypeBinder<EnemyDeathInRadius>& b) {
  b.Field("delay", &EnemyDeathInRadius::delay).Field("radius", &EnemyDeathInRadius::radius);
  b.Op("KillAround", &EnemyDeathInRadius::KillAround);
}

void EnemyDeathInRadius::OnEnable() {
  // Owned by this component: a blast whose object is gone by then does not go off.
  Tween::DelayedCall(
      delay, [this] { KillAround(); }, true, this);
}

void EnemyDeathInRadius::KillAround() {
  Vec3 centre = transform().position();
  std::vector<Ref<Patrol>> soldiers;
  for (Collider* c : Physics::OverlapSphere(centre, radius)) {
    Patrol* soldier = c->gameObject().GetComponent<Patrol>();
    if (!soldier || soldier->isDead()) continue;
    // One soldier with two colliders is still one kill.
    if (std::any_of(soldiers.begin(), soldiers.end(), [&](const Ref<Patrol>& s) { return s.get() == soldier; }))
      continue;
    soldiers.emplace_back(soldier);
  }
  for (auto& soldier : soldiers) {
    if (!soldier) continue;
    if (GameplayController* gc = GameplayController::Instance())
      gc->Part<LevelTargets>().OnEnemyDeath(&soldier->gameObject(), centre);
    if (soldier) soldier->Death();
  }
}

}  // namespace mech
