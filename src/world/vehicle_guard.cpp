#include "world/vehicle_guard.h"

#include "gameplay/gameplay_controller.h"
#include "player/player_controller.h"

namespace mech::vehicles {

PlayerController* ChaseTarget() {
  GameplayController* gc = GameplayController::Instance();
  if (!gc || !gc->currentPlayerController || gc->isPlayerDead) return nullptr;
  return gc->currentPlayerController.get();
}

}  // namespace mech::vehicles
