#include "gameplay/form_health.h"

#include "gameplay/gameplay_controller.h"
#include "platform/kits/controllers/flight_controller.h"
#include "platform/kits/controllers/third_person_controller.h"
#include "player/player_health.h"

namespace mech::form_health {

void Push(GameplayController& gc, GameObject& form) {
  if (auto* tp = form.GetComponent<ThirdPersonController>()) tp->currentHealth = static_cast<float>(gc.currentHealth);
  if (auto* jet = form.GetComponent<FlightController>()) {
    jet->SetHitPoints(gc.currentHealth);
    if (gc.currentModeID == 2 && gc.currentLevelID == 1) {
      jet->SetHitPoints(700);
      gc.currentHealth = 700;
      gc.maxHealth = 700;
    }
  }
  if (auto* ph = form.GetComponent<PlayerHealth>()) ph->HP = gc.currentHealth;
}

void ArmFlightRegeneration() {
  if (FlightController* jet = FlightController::current.get()) jet->regenerateHealth = true;
}

}  // namespace mech::form_health
