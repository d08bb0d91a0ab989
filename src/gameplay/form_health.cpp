/*
 * Copies the shared health into whichever health components a form carries, and switches on the
 * current jet's regeneration.
 */
#include "gameplay/form_health.h"

#include "gameplay/mode_level.h"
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
    const LevelModel* level = g.currentLevelController ? g.currentLevelController->levelModel.get() : nullptr;
    // A level's own flight health replaces the shared values too: with 60 left and flightHealth
    // 200, current and maximum both become 200. PlayerHealth is written afterwards, so it receives
    // the 200.
    if (level && level->flightHealth > 0) {
      jet->SetHitPoints(level->flightHealth);
      vitals.currentHealth = level->flightHealth;
      vitals.maxHealth = level->flightHealth;
    }
  }
  if (auto* ph = form.GetComponent<PlayerHealth>()) ph->HP = vitals.currentHealth;
}

void ArmFlightRegeneration() {
  if (FlightController* jet = FlightController::current.get()) jet->regenerateHealth = true;
}

}  // namespace mech::form_health
