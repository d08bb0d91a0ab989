#include "gameplay/level_fail_trigger.h"

#include "gameplay/gameplay_controller.h"
#include "gameplay/player_vitals.h"
#include "platform/physics/collider.h"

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
  }
}

}  // namespace mech
