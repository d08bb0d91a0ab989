/*
 * One flag and one per-frame sequence hold this together: a health check starts the sequence, the
 * raised flag makes later checks return early, and the sequence lowers the flag when its loop
 * ends.
 */
#include "player/character_recovery.h"

#include "gameplay/mode_level.h"
#include "platform/core/binding_json.h"
#include "platform/kits/controllers/third_person_controller.h"

namespace mech {

void CharacterRecovery::Bind(TypeBinder<CharacterRecovery>& b) {
  b.ReadOnly("recovering", [](CharacterRecovery& r) { return r.recovering(); });
}

bool CharacterRecovery::OnEndlessLevel() {
  LevelController* level = LevelController::Instance();
  return level && level->levelModel && level->levelModel->isEndless;
}

void CharacterRecovery::Start() {
  character_ = Ref<ThirdPersonController>(GetComponent<ThirdPersonController>());
  if (character_ && OnEndlessLevel()) character_->healthRecovery = kEndlessRecovery;
}

void CharacterRecovery::AfterHealthCheck() {
  // Looks again when the lookup in Start found nothing or has not run yet.
  if (!character_) character_ = Ref<ThirdPersonController>(GetComponent<ThirdPersonController>());
  if (!character_ || recovering_ || !OnEndlessLevel()) return;
  if (character_->currentHealth >= character_->maxHealth || !gameObject().activeInHierarchy()) return;
  StartSequence(Recovery());
}

Sequence CharacterRecovery::Recovery() {
  recovering_ = true;
  // Every condition is tested again after each frame's wait, because the character may die or be
  // destroyed between two steps.
  while (character_ && character_->canRecover() && !character_->isDead && OnEndlessLevel()) {
    character_->Recover();
    co_await NextFrame{};
  }
  recovering_ = false;
}

}  // namespace mech
