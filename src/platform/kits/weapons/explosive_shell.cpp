/*
 * Carries out one explosion in a fixed order: effect, overlap query, the game's hook, impulses,
 * then damage messages. The hook receives an event whose push and damage flags decide which of the
 * last two stages still run. Damage amount, owner and tag rules come from the ProjectileDamage on
 * the same object, which also calls Explode when it activates. Push and damage use separate
 * queries because their radii differ.
 */
#include "platform/kits/weapons/explosive_shell.h"

#include <unordered_set>

#include "platform/core/binding_json.h"
#include "platform/core/engine.h"
#include "platform/kits/weapons/object_pool.h"
#include "platform/kits/weapons/projectile_damage.h"
#include "platform/kits/weapons/weapon_targets.h"
#include "platform/physics/physics.h"

namespace mech {

void ExplosiveShell::Explode(const Vec3& centre) {
  explosions_++;
  Engine& engine = gameObject().engine();
  if (explosionEffect) {
    GameObject& fx = engine.Instantiate(explosionEffect, centre, Identity());
    if (explosionEffectLifetime > 0.0f) ObjectPool::Despawn(fx, explosionEffectLifetime);
  }
  std::vector<Collider*> inRadius = Physics::OverlapSphere(centre, explosionRadius, layerMask, QueryTriggers::Ignore);
  ExplosionEvent event{*this, centre, explosionRadius, inRadius};
  // The hook may destroy this shell, so no member is read after the call until the Ref is found to
  // be still set.
  Ref<ExplosiveShell> self(this);
  if (const auto& hook = HookTable::Get(gameObject().engine(), explosionHook)) hook(event);
  if (!self) return;

  if (event.push) {
    std::unordered_set<Rigidbody*> pushed;
    for (Collider* c : inRadius) {
      Rigidbody* body = c->attachedRigidbody();
      // A vehicle with three colliders in range is inserted once and so pushed once, not three
      // times.
      if (!body || body->isKinematic() || !pushed.insert(body).second) continue;
      body->AddExplosionForce(explosionForce, centre, explosionRadius, upwardsModifier, ForceMode::Impulse);
    }
  }

  auto* projectile = GetComponent<ProjectileDamage>();
  if (!event.damage || !projectile) return;
  // A local copy, so the messages below still carry valid data if one of them destroys this
  // projectile.
  DamageRecord record{projectile->damage, projectile->owner};
  // Receivers are gathered first: a message may destroy things and change what a query returns.
  std::vector<Ref<GameObject>> receivers;
  std::unordered_set<GameObject*> seen;
  for (Collider* c : Physics::OverlapSphere(centre, damageRadius, layerMask, QueryTriggers::Ignore)) {
    GameObject& hit = c->gameObject();
    if (IsPartOf(hit, &gameObject()) || !projectile->MayDamage(hit)) continue;
    GameObject& receiver = FindDamageReceiver(hit);
    // The receiver can be a different object from the one hit, so the owner is ruled out again
    // here.
    if (IsPartOf(receiver, projectile->owner.get())) continue;
    if (seen.insert(&receiver).second) receivers.emplace_back(&receiver);
  }
  for (auto& r : receivers)
    if (r) r->SendMessage("ApplyDamage", std::any(record));
}

void ExplosiveShell::Bind(TypeBinder<ExplosiveShell>& b) {
  b.Field("explosionRadius", &ExplosiveShell::explosionRadius)
      .Field("damageRadius", &ExplosiveShell::damageRadius)
      .Field("explosionForce", &ExplosiveShell::explosionForce)
      .Field("upwardsModifier", &ExplosiveShell::upwardsModifier)
      .ReadOnly("explosionCount", [](ExplosiveShell& s) { return s.explosionCount(); })
      .Op("Explode", &ExplosiveShell::Explode);
}

}  // namespace mech
