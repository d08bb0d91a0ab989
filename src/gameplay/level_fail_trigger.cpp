#include "gameplay/level_fail_trigger.h"

#include "gameplay/gameplay_controller.h"
#include "gameplay/mode_level.h"
#include "gameplay/player_vitals.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "world/spawn_controller.h"

namespace mech {

void LevelFailTrigger::OnTriggerEnter(Collider& other) {
  // A form's colliders may sit on child objects; the tag is on the form.
  GameObject* tagged = &other.gameObject();
  for (Transform* t = &other.transform(); t; t = t->parent())
    if (t->gameObject().CompareTag("Player")) {
      tagged = &t->gameObject();
      break;
    }
  if (!tagged->CompareTag("Player")) return;
  if (GameplayController* gc = GameplayController::Instance()) {
    Log::Info("LevelFailTrigger: the player fell out of the level");
    gc->Part<PlayerVitals>().TakeDamage(gc->Part<PlayerVitals>().currentHealth);
    LevelController* level = LevelController::Instance();
    if (level && level->levelModel && level->levelModel->isEndless) PutBack(*tagged);
  }
}

// An endless level never ends in a death, so a form left under the map would fall for ever: it is
// put back on a spawn point clear of soldiers (the level's own spawn when the spawner has none).
void LevelFailTrigger::PutBack(GameObject& form) {
  Transform* point = nullptr;
  if (SpawnController* sc = SpawnController::Instance()) point = sc->GetRandomSpawnPoint();
  if (!point)
    if (LevelController* level = LevelController::Instance()) point = level->GetSpawnTransform();
  if (!point) return;
  form.transform().SetPosition(point->position());
  if (auto* body = form.GetComponent<Rigidbody>()) {
    body->SetVelocity(Vec3(0.0f));
    body->SetAngularVelocity(Vec3(0.0f));
  }
  Log::Info("LevelFailTrigger: the player is back at a spawn point");
}

}  // namespace mech
