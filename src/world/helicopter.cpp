/*
 * Runs a chasing helicopter frame by frame: it steers the agent toward the player, turns, fires if
 * allowed, sets its height and then asks for soldiers. Without a chase target the whole frame is
 * skipped, the spawn request included. Height lives both in the agent's baseOffset and in the
 * transform, and the two have to agree.
 */
#include "world/helicopter.h"

#include "gameplay/gameplay_controller.h"
#include "gameplay/mode_level.h"
#include "platform/core/binding_json.h"
#include "platform/kits/weapons/weapon_launcher.h"
#include "platform/nav/nav_mesh_agent.h"
#include "player/player_controller.h"
#include "world/spawn_controller.h"
#include "world/vehicle_guard.h"

namespace mech {

void Helicopter::Bind(TypeBinder<Helicopter>& b) {
  b.Field("groundOffset", &Helicopter::groundOffset).Field("weaponLauncher", &Helicopter::weaponLauncher);
  b.ReadOnly("spawnRequestPending", [](Helicopter& h) { return h.spawnRequestPending(); });
}

void Helicopter::OnEnable() {
  agent_ = Ref<NavMeshAgent>(GetComponent<NavMeshAgent>());
  GameplayController* gc = GameplayController::Instance();
  // With no controller the robot form is assumed, which means low flight.
  PlayerType form = gc ? gc->currentPlayerType : PlayerType::Robot;
  groundOffset = form == PlayerType::Flying ? kHighFlight : kLowFlight;
  if (agent_) agent_->baseOffset = groundOffset;
}

bool Helicopter::spawnRequestPending() const {
  return spawnRequest_ && gameObject().engine().sequences().IsRunning(spawnRequest_);
}

void Helicopter::RequestSpawn() {
  if (spawnRequestPending()) return;
  if (SpawnController* sc = SpawnController::Instance()) spawnRequest_ = sc->StartEnemySpawnSequence();
}

void Helicopter::Update() {
  PlayerController* player = vehicles::ChaseTarget();
  if (!player) return;
  // Relies on ChaseTarget giving a player only while a controller instance exists.
  GameplayController& gc = *GameplayController::Instance();
  Vec3 target = player->transform().position();
  if (agent_) vehicles::Chase(*agent_, target);
  Vec3 look = target - transform().position();
  // A direction of almost no length has no usable rotation, so the old facing is kept.
  if (glm::length(look) > 1e-4f) transform().SetRotation(LookRotation(look));
  // Hovering means an agent speed below 0.25; without an agent, speed is not considered.
  if (weaponLauncher && vehicles::MayFire() && (!agent_ || glm::length(agent_->velocity()) < 0.25f)) {
    weaponLauncher->target = Ref<GameObject>(&player->gameObject());
    weaponLauncher->Fire();
  }
  LevelModel* level = LevelModel::LModel.get();
  bool skyLevel = level && level->isBuildingEnemySpawning && level->isFlyingEnemySpawning;
  groundOffset = skyLevel || gc.currentPlayerType == PlayerType::Flying ? kHighFlight : kLowFlight;
  // The agent writes the position after this frame's Update, from the surface up: it must agree
  // on the height over the world, whatever the surface's own height there.
  if (agent_) agent_->baseOffset = groundOffset - agent_->nextPosition().y;
  Vec3 at = transform().position();
  // With the surface at 2 and a groundOffset of 6, baseOffset became 4, and 2 + 4 is the same
  // world height of 6 written here.
  transform().SetPosition({at.x, groundOffset, at.z});
  RequestSpawn();
}

}  // namespace mech
