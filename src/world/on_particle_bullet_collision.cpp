/*
 * Turns a bullet's hit into sparks and damage for at most one receiver. Particle hits and
 * collisions without contacts pass through Hit, which picks a point, and all routes end in HitAt,
 * which searches the target and its parents for a receiver.
 */
#include "world/on_particle_bullet_collision.h"

#include "platform/core/binding_json.h"
#include "platform/kits/controllers/flight_controller.h"
#include "platform/kits/controllers/third_person_controller.h"
#include "platform/kits/weapons/health_pool.h"
#include "platform/physics/physics_types.h"
#include "player/player_health.h"

namespace mech {

void OnParticleBulletCollision::Bind(TypeBinder<OnParticleBulletCollision>& b) {
  b.Field("damage", &OnParticleBulletCollision::damage);
}

void OnParticleBulletCollision::OnCollisionEnter(const Collision& collision) {
  if (!collision.gameObject) return;
  // GetContact(0) needs at least one contact, and a collision may report none.
  if (collision.contactCount() > 0)
    HitAt(*collision.gameObject, collision.GetContact(0).point);
  else
    Hit(*collision.gameObject);
}

void OnParticleBulletCollision::Hit(GameObject& target) {
  HitAt(target, target.transform().position() + Vec3(0.0f, Random::Range(0.05f, 2.0f), 0.0f));
}

void OnParticleBulletCollision::HitAt(GameObject& target, const Vec3& at) {
  auto* character = target.GetComponentInParent<ThirdPersonController>();
  // Each lookup runs only if the earlier ones found no receiver. A jet without a health pool does
  // not count as one, so PlayerHealth is still tried.
  auto* jet = character ? nullptr : target.GetComponentInParent<FlightController>();
  HealthPool* jetHealth = jet ? jet->healthPool() : nullptr;
  auto* receiver = character || jetHealth ? nullptr : target.GetComponentInParent<PlayerHealth>();
  // Every hit leaves its sparks, a wall's as much as a form's.
  if (hitImpact) target.engine().Instantiate(hitImpact, at, target.transform().rotation(), &target.transform());
  // The character's own damage reaches the gameplay controller through the game's hook.
  if (character)
    character->TakeDamage(static_cast<float>(damage));
  else if (jetHealth)
    jetHealth->ApplyDamage(damage);
  else if (receiver)
    receiver->ApplyDamage(damage);
}

}  // namespace mech
