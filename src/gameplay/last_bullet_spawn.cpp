/*
 * Keeps its object `ahead` units in front of the current form's camera, turned the same way, until
 * the phase reports finished.
 */
#include "gameplay/last_bullet_spawn.h"

#include "gameplay/gameplay_controller.h"

namespace mech {

void LastBulletSpawnPoint::LateUpdate() {
  GameplayController* gc = GameplayController::Instance();
  if (!gc || gc->phase.finished()) return;
  Transform* view = gc->GetCurrentCameraTransform(gc->currentPlayerType);
  if (!view) return;
  transform().SetPositionAndRotation(view->position() + view->forward() * ahead, view->rotation());
}

}  // namespace mech
