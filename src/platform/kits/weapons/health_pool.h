#pragma once
// Hit points for anything that can be shot: vehicles, the jet form, props. Damage comes in by
// amount (a direct call) or by record (the message "ApplyDamage" a projectile or explosion sends);
// at zero the pool dies once: death effect, the message "OnDead" to its own object, then removal.
//
// The game decides who may be hurt and what a death means through the static hooks; without them
// the pool follows its own simple rules (no damage once dead, amounts below zero ignored).
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/hook_table.h"
#include "platform/core/prefab.h"
#include "platform/kits/weapons/damage_record.h"

namespace mech {

class HealthPool;

// One incoming hit as the hooks see it. A hook may change `amount` before it is subtracted.
struct HealthDamage {
  int32_t amount = 0;
  Ref<GameObject> owner;  // null for damage by amount
  bool byRecord = false;
};

class HealthPool : public Behaviour {
  MECH_COMPONENT(HealthPool, Behaviour)

 public:
  HealthPool();
  explicit HealthPool(int32_t hitPoints);

  int32_t hitPoints = 100;
  int32_t maxHitPoints = 100;
  Prefab deathEffect;                // created at the object's pose on death, when set
  float deathEffectLifetime = 5.0f;  // the effect copy is removed after this many game seconds (0 = never)
  bool destroyOnDeath = true;        // remove the object when it dies
  float destroyDelay = 0.0f;         // game seconds between death and removal
  Ref<GameObject> lastHitter;        // owner of the latest damage record that landed

  // Dead from the moment hit points reach zero; hit points set above zero from outside (a form
  // respawned or healed) bring the pool back at its next damage.
  bool dead() const { return dead_ && hitPoints <= 0; }
  float fraction() const { return maxHitPoints > 0 ? static_cast<float>(hitPoints) / maxHitPoints : 0.0f; }

  // Damage by amount. Returns true when the damage landed.
  bool ApplyDamage(int32_t amount);
  // Damage by record; the message "ApplyDamage" arrives here.
  bool ApplyDamageRecord(const DamageRecord& record);
  bool ApplyDamage(const DamageRecord& record) { return ApplyDamageRecord(record); }
  // Back to full and alive again (pooled or respawned objects).
  void ResetHealth();
  void Heal(int32_t amount);

  // Per-object listeners, called once at death after the hooks agreed to it.
  std::vector<std::function<void(HealthPool&)>> onDeath;

  // ---- hooks the game installs in its engine (shared by every pool there)
  // Before damage lands: return false to refuse it; may change damage.amount. Without a hook the
  // pool refuses damage once dead and negative amounts.
  static inline const HookPoint<bool(HealthPool&, HealthDamage&)> damageHook{"HealthPool.damageHook"};
  // When hit points reach zero, before the kit's own death (effect, "OnDead", removal): return
  // false to keep the object as it is (the game then owns what happens next).
  static inline const HookPoint<bool(HealthPool&)> deathHook{"HealthPool.deathHook"};

  static void Bind(TypeBinder<HealthPool>& b);

 private:
  bool Receive(HealthDamage damage);
  void Die();
  bool dead_ = false;
};

}  // namespace mech
