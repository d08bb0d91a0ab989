/*
 * Answers the vehicles' questions from the gameplay controller and the cutscene window, and keeps
 * no state of its own.
 */
#include "world/vehicle_guard.h"

#include "gameplay/gameplay_controller.h"
#include "menu/cutscene_ui.h"
#include "platform/nav/nav_mesh_agent.h"
#include "player/player_controller.h"

namespace mech::vehicles {

PlayerController* ChaseTarget() {
  GameplayController* gc = GameplayController::Instance();
  if (!gc || !gc->currentPlayerController || gc->phase.playerDown()) return nullptr;
  return gc->currentPlayerController.get();
}

void Chase(NavMeshAgent& agent, const Vec3& target) {
  agent.SetDestination(target);
  Vec3 from = agent.transform().position();
  // Height is left out: a target 3 across, 4 along and 50 up is 5 away.
  float flat = glm::length(Vec2(target.x - from.x, target.z - from.z));
  agent.isStopped = flat <= agent.stoppingDistance;
}

bool MayFire() {
  CutsceneUI* cut = CutsceneUI::Instance();
  // No cutscene window at all counts as no cutscene.
  return !(cut && cut->isCutscene);
}

}  // namespace mech::vehicles
