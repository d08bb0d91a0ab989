/*
 * Funnels damage by amount and by record into Receive, which asks the hook, subtracts and runs Die
 * once hit points are at zero or below. The dead_ flag keeps a death from running twice;
 * ResetHealth clears it, and so does a hit that arrives while hitPoints is above zero. Die sets
 * the flag before it consults the death hook, so a hook that refuses the death still leaves the
 * pool marked dead.
 */
#include "platform/kits/weapons/health_pool.h"

#include <algorithm>

#include "platform/core/binding_json.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace mech {

HealthPool::HealthPool() { SetThinks(false); }

HealthPool::HealthPool(int32_t hp) : HealthPool() {
  hitPoints = hp;
  maxHitPoints = hp;
}

bool HealthPool::ApplyDamage(int32_t amount) { return Receive(HealthDamage{amount, {}, false}); }

bool HealthPool::ApplyDamageRecord(const DamageRecord& record) {
  return Receive(HealthDamage{record.amount, record.owner, true});
}

bool HealthPool::Receive(HealthDamage damage) {
  if (dead_ && hitPoints > 0) dead_ = false;  // hit points were given back from outside: alive again
  // An installed hook replaces the default refusal instead of adding to it, so negative amounts
  // are then the hook's to judge.
  if (const auto& hook = HookTable::Get(gameObject().engine(), damageHook)) {
    if (!hook(*this, damage)) return false;
  } else if (dead_ || damage.amount < 0) {
    return false;
  }
  if (dead_) return false;  // a hook may let damage through, but a pool dies only once
  hitPoints = SaturatingSub(hitPoints, damage.amount);
  // Damage by amount leaves lastHitter alone, as does a record whose owner is already gone.
  if (damage.byRecord && damage.owner) lastHitter = damage.owner;
  if (hitPoints <= 0) Die();
  return true;
}

void HealthPool::Die() {
  if (dead_) return;
  dead_ = true;
  hitPoints = std::min(hitPoints, 0);
  const auto& hook = HookTable::Get(gameObject().engine(), deathHook);
  if (hook && !hook(*this)) return;
  // Loops over a copy, so a listener may add or remove entries in onDeath without invalidating the
  // iteration.
  for (auto& listener : std::vector(onDeath)) listener(*this);
  Engine& engine = gameObject().engine();
  if (deathEffect) {
    GameObject& effect = engine.Instantiate(deathEffect, transform().position(), transform().rotation());
    if (deathEffectLifetime > 0.0f) engine.Destroy(&effect, deathEffectLifetime);
  }
  // A handler of OnDead may destroy this pool, so the Ref is tested before destroyOnDeath is read.
  Ref<HealthPool> self(this);
  gameObject().SendMessage("OnDead");
  if (self && destroyOnDeath) engine.Destroy(&gameObject(), destroyDelay);
}

void HealthPool::ResetHealth() {
  dead_ = false;
  hitPoints = maxHitPoints;
  lastHitter.reset();
}

void HealthPool::Heal(int32_t amount) {
  if (dead_ || amount <= 0) return;
  // The cap applies after the addition: 90 of 100 healed by 25 ends at 100.
  hitPoints = std::min(maxHitPoints, SaturatingAdd(hitPoints, amount));
}

void HealthPool::Bind(TypeBinder<HealthPool>& b) {
  b.Field("hitPoints", &HealthPool::hitPoints)
      .Field("maxHitPoints", &HealthPool::maxHitPoints)
      .Field("destroyOnDeath", &HealthPool::destroyOnDeath)
      .Field("destroyDelay", &HealthPool::destroyDelay)
      .ReadOnly("dead", [](HealthPool& p) { return p.dead(); })
      .ReadOnly("lastHitter", [](HealthPool& p) { return p.lastHitter; })
      .Op("ApplyDamage", &HealthPool::ApplyDamageRecord)
      .Op("ApplyDamageAmount", static_cast<bool (HealthPool::*)(int32_t)>(&HealthPool::ApplyDamage))
      .Op("ResetHealth", &HealthPool::ResetHealth)
      .Op("Heal", &HealthPool::Heal);
}

}  // namespace mech
