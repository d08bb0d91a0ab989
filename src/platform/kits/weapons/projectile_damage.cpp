/*
 * Follows one shot from launch to its single activation. Sweeps from Projectile and the physics
 * callbacks all end in Hit, which filters the collider, deals direct damage and activates; Update
 * activates by age instead. Once activated_ is set, further hits, timers and activations do
 * nothing until Launch or OnEnable resets it.
 */
#include "platform/kits/weapons/projectile_damage.h"

#include "platform/core/binding_json.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/kits/weapons/explosive_shell.h"
#include "platform/kits/weapons/object_pool.h"
#include "platform/kits/weapons/weapon_targets.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"

namespace mech {

void ProjectileDamage::Launch(GameObject* firedBy) {
  owner = firedBy;
  age_ = 0.0f;
  // Negative means no timer is set; ActivateAfter stores values of zero or more.
  activateAt_ = -1.0f;
  activated_ = false;
  gameMarks = 0;
}

void ProjectileDamage::OnEnable() {
  // A pooled copy coming back is a new shot; the launcher sets the owner right after.
  age_ = 0.0f;
  activateAt_ = -1.0f;
  activated_ = false;
  gameMarks = 0;
}

void ProjectileDamage::Update() {
  if (activated_) return;
  age_ += Time::deltaTime();
  if ((activateAt_ >= 0.0f && age_ >= activateAt_) || (lifetime > 0.0f && age_ >= lifetime)) Activate();
}

bool ProjectileDamage::MayDamage(const GameObject& go) const {
  return !IsPartOf(go, owner.get()) && HasAllowedTag(go, targetTags);
}

// True means the shot is over, false that the caller should fly on. An object whose tag is not
// allowed still stops the shot and activates it, but gets no direct damage and no hook call.
bool ProjectileDamage::Hit(Collider& collider, const Vec3& point) {
  if (activated_ || !hitsEnabled || !armed()) return false;
  GameObject& hit = collider.gameObject();
  if (IsPartOf(hit, &gameObject()) || IsPartOf(hit, owner.get())) return false;
  if (HasAllowedTag(hit, targetTags)) {
    // The hook may destroy the object hit, so it is held by Ref and tested before the message is
    // sent.
    Ref<GameObject> hitRef(&hit);
    const auto& hook = HookTable::Get(gameObject().engine(), hitHook);
    // A hook that returns false suppresses only the direct damage; the projectile still activates
    // below.
    bool kitDamage = hook ? hook(*this, collider, point) : true;
    if (activated_) return true;  // the hook ended the flight itself
    // With an ExplosiveShell present the explosion deals the damage; sending it here too could
    // hurt the target twice.
    if (kitDamage && hitRef && !GetComponent<ExplosiveShell>())
      FindDamageReceiver(hit).SendMessage("ApplyDamage", std::any(DamageRecord{damage, owner}));
  }
  ActivateAt(point);
  return true;
}

void ProjectileDamage::Activate() { ActivateAt(transform().position()); }

void ProjectileDamage::ActivateAt(const Vec3& point) {
  if (activated_) return;
  // Set before the effect and the explosion, so a handler that calls Activate again during them
  // returns at once.
  activated_ = true;
  lastHitPoint_ = point;
  Engine& engine = gameObject().engine();
  if (impactEffect) {
    GameObject& fx = engine.Instantiate(impactEffect, point, transform().rotation());
    if (impactEffectLifetime > 0.0f) ObjectPool::Despawn(fx, impactEffectLifetime);
  }
  // The explosion's hook or messages may destroy this projectile, so the Ref is tested before
  // removeOnActivate is read.
  Ref<ProjectileDamage> self(this);
  if (auto* shell = GetComponent<ExplosiveShell>()) shell->Explode(point);
  if (self && removeOnActivate) ObjectPool::Despawn(gameObject());
}

void ProjectileDamage::ActivateAfter(float seconds) {
  if (activated_) return;
  // Stored as an age, not a countdown: at age 1.2, a delay of 0.5 gives 1.7. A lifetime that ends
  // earlier still wins.
  activateAt_ = age_ + std::max(0.0f, seconds);
}

void ProjectileDamage::OnCollisionEnter(const Collision& collision) {
  if (!collision.collider) return;
  // A collision without contact points falls back to the projectile's own position.
  Vec3 point = collision.contactCount() > 0 ? collision.GetContact(0).point : transform().position();
  Hit(*collision.collider, point);
}

void ProjectileDamage::OnTriggerEnter(Collider& other) { Hit(other, transform().position()); }

void ProjectileDamage::Bind(TypeBinder<ProjectileDamage>& b) {
  b.Field("damage", &ProjectileDamage::damage)
      .Field("owner", &ProjectileDamage::owner)
      .Field("targetTags", &ProjectileDamage::targetTags)
      .Field("hitsEnabled", &ProjectileDamage::hitsEnabled)
      .Field("armDelay", &ProjectileDamage::armDelay)
      .Field("lifetime", &ProjectileDamage::lifetime)
      .ReadOnly("live", [](ProjectileDamage& d) { return d.live(); })
      .ReadOnly("age", [](ProjectileDamage& d) { return d.age(); })
      .Op("Activate", &ProjectileDamage::Activate)
      .Op("ActivateAfter", &ProjectileDamage::ActivateAfter);
}

}  // namespace mech
