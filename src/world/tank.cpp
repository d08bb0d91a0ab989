/*
 * Each frame the tank asks the shared vehicle checks for a target, then drives, aims and fires in
 * that order. Without a target Update returns at once, leaving agent, turret and launcher as they
 * were.
 */
#include "world/tank.h"

#include "platform/core/binding_json.h"
#include "platform/kits/weapons/weapon_launcher.h"
#include "platform/nav/nav_mesh_agent.h"
#include "player/player_controller.h"
#include "world/vehicle_guard.h"

namespace mech {

void Tank::Bind(TypeBinder<Tank>& b) {
  b.Field("turretTransform", &Tank::turretTransform).Field("weaponLauncher", &Tank::weaponLauncher);
}

void Tank::OnEnable() { agent_ = Ref<NavMeshAgent>(GetComponent<NavMeshAgent>()); }

void Tank::Update() {
  PlayerController* player = vehicles::ChaseTarget();
  if (!player) return;
  Vec3 target = player->transform().position();
  if (agent_) vehicles::Chase(*agent_, target);
  if (turretTransform) {
    Vec3 v = target - transform().position();
    v.y = 0.0f;
    // Directly over or under the player no flat direction is left to aim along.
    if (glm::length(v) > 1e-4f) {
      Quat aim = LookRotation(v);
      // The cap matters for frames longer than 0.1 s: 0.2 s would give 2 and overshoot the aim.
      float t = std::min(1.0f, Time::deltaTime() * 10.0f);
      turretTransform->SetRotation(glm::slerp(turretTransform->rotation(), aim, t));
    }
  }
  if (!weaponLauncher) return;
  bool moving = agent_ && glm::length(agent_->velocity()) > 0.0f;
  weaponLauncher->gameObject().SetActive(!moving);
  if (moving || !vehicles::MayFire()) return;
  weaponLauncher->target = Ref<GameObject>(&player->gameObject());
  weaponLauncher->Fire();
}

}  // namespace mech
