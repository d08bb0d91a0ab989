#include "gameplay/form_health.h"

#include "gameplay/player_vitals.h"
#include "platform/kits/controllers/flight_controller.h"
#include "platform/kits/controllers/third_person_controller.h"
#include "player/player_health.h"

namespace mech::form_health {

void Push(PlayerVitals& vitals, GameObject& form) {
  if (auto* tp = form.GetComponent<ThirdPersonController>())
    tp->currentHealth = static_cast<float>(vitals.currentHealth);
  if (auto* jet = form.GetComponent<FlightController>()) {
    jet->SetHitPoints(vitals.currentHealth);
    const GameplayController& g = vitals.hub();
    if (g.currentModeID == 2 && g.currentLevelID == 1) {
      jet->SetHitPoints(700);
      vitals.currentHealth = 700;
      vitals.maxHealth = 700;
    }
  }
  if (auto* ph = form.GetComponent<PlayerHealth>()) ph->HP = vitals.currentHealth;
}

void ArmFlightRegeneration() {
  if (FlightController* jet = FlightController::current.get()) jet->regenerateHealth = true;
}

}  // namespace mech::form_health
