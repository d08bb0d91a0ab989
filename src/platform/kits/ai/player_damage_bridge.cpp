/*
 * Tallies a blow, then sends it down a single route, returning as soon as one has taken it so that
 * no hit counts twice.
 */
#include "platform/kits/ai/player_damage_bridge.h"

#include <cmath>

#include "platform/core/binding_json.h"
#include "platform/core/game_object.h"
#include "platform/kits/weapons/health_pool.h"
#include "platform/kits/weapons/weapon_targets.h"

namespace mech {

void PlayerDamageBridge::Damage(float amount, GameObject* attacker) {
  // Both totals are raised before routing, so a blow the hook reduces or ignores still shows in
  // full.
  damageTaken += amount;
  hitsTaken++;
  if (const auto& hook = HookTable::Get(gameObject().engine(), playerDamageHook)) {
    hook(*this, amount, attacker);
    return;
  }
  // Only the hook gets the fraction; the other routes carry the rounded number, so 2.5 becomes 3
  // and 0.4 becomes 0.
  auto whole = static_cast<int32_t>(std::lround(amount));
  if (auto* pool = gameObject().GetComponentInParent<HealthPool>()) {
    pool->ApplyDamageRecord(DamageRecord{whole, attacker});
    return;
  }
  FindDamageReceiver(gameObject()).SendMessage("ApplyDamage", std::any(DamageRecord{whole, attacker}));
}

void PlayerDamageBridge::Bind(TypeBinder<PlayerDamageBridge>& b) {
  b.ReadOnly("damageTaken", [](PlayerDamageBridge& p) { return p.damageTaken; })
      .ReadOnly("hitsTaken", [](PlayerDamageBridge& p) { return p.hitsTaken; })
      .Op("Damage", &PlayerDamageBridge::Damage);
}

}  // namespace mech
