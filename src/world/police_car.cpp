#include "world/police_car.h"

#include "platform/core/binding_json.h"
#include "platform/nav/nav_mesh_agent.h"
#include "player/player_controller.h"
#include "world/spawn_controller.h"
#include "world/vehicle_guard.h"

namespace mech {

void PoliceCar::Bind(TypeBinder<PoliceCar>& b) {
  b.Field("policeManSpawnTransform", &PoliceCar::policeManSpawnTransform)
      .Field("policeMan", &PoliceCar::policeManInstance);
  b.ReadOnly("policeManInstanced", [](PoliceCar& p) { return p.policeManInstanced(); });
}

void PoliceCar::OnEnable() { agent_ = Ref<NavMeshAgent>(GetComponent<NavMeshAgent>()); }

void PoliceCar::Update() {
  if (policeManInstanced_) return;
  PlayerController* player = vehicles::ChaseTarget();
  if (!player) return;
  if (agent_) vehicles::Chase(*agent_, player->transform().position());
  if (agent_) {
    // A car fresh from its spawn point has not started yet: standing still only counts once it
    // has driven or when it is already where it was sent.
    if (glm::length(agent_->velocity()) > 0.0f) {
      hasDriven_ = true;
      return;
    }
    if (!hasDriven_ && !(agent_->remainingDistance() <= agent_->stoppingDistance)) return;
  }
  policeManInstanced_ = true;
  if (!policeMan) return;
  Transform& at = policeManSpawnTransform ? *policeManSpawnTransform : transform();
  // He is one more enemy alive, as the car was when it came; each death then lowers the count once.
  GameObject& man = SpawnController::SpawnCountedEnemy(gameObject().engine(), policeMan, at.position(), at.rotation());
  policeManInstance = Ref<GameObject>(&man);
}

}  // namespace mech
