/*
 * Takes hits for the player, as a plain amount or as a damage record, lowers HP and passes the
 * same damage to PlayerVitals when a gameplay controller exists. Both ways in ignore hits once HP
 * is zero or below.
 */
#include "player/player_health.h"

#include "gameplay/gameplay_controller.h"
#include "gameplay/player_vitals.h"
#include "platform/core/binding_json.h"

namespace mech {

void PlayerHealth::Bind(TypeBinder<PlayerHealth>& b) {
  b.Field("HP", &PlayerHealth::HP)
      .Field("regenerateHealth", &PlayerHealth::regenerateHealth)
      .Field("maxRegenHealth", &PlayerHealth::maxRegenHealth)
      .Op("ApplyDamage", &PlayerHealth::ApplyDamageRecord)  // the weapon system's message carries a record
      .Op("ApplyDamageAmount", &PlayerHealth::ApplyDamage);
}

void PlayerHealth::Update() {
  if (regenerateHealth) HP = static_cast<int>(maxRegenHealth);
}

void PlayerHealth::ApplyDamage(int damage) {
  if (HP <= 0) return;
  HP -= damage;
  GameplayController* gc = GameplayController::Instance();
  if (gc) gc->Part<PlayerVitals>().TakeDamage(damage);
  // With a limit of 150 in endless mode, a hit that leaves 140 sets the flag, and Update then puts
  // HP at 150.
  if (gc && gc->isEndless && maxRegenHealth > static_cast<float>(HP)) regenerateHealth = true;
}

void PlayerHealth::ApplyDamageRecord(DamageRecord record) {
  if (HP <= 0) return;
  HP -= record.amount;
  if (GameplayController* gc = GameplayController::Instance()) gc->Part<PlayerVitals>().TakeDamage(record.amount);
}

}  // namespace mech
