#include "platform/render/particle_collision.h"

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/render/particle_system.h"

namespace mech {

bool SweepParticle(Engine& engine, const Vec3& from, const Vec3& to, float radius, int mask, ParticleHit& hit) {
  // A world that does not exist has nothing to hit; asking for one would create it.
  auto* world = engine.FindSystem<PhysicsWorld>();
  if (!world) return false;
  auto found = world->ParticleSweep(from, to, radius, mask);
  if (!found || !found->collider) return false;
  // Where the particle's centre stops, not the contact point: it rests against the surface.
  Vec3 path = to - from;
  float length = glm::length(path);
  hit.point = length > 1e-6f ? from + path * (found->distance / length) : from;
  hit.normal = found->normal;
  hit.object = &found->collider->gameObject();
  return true;
}

void ReportParticleHit(ParticleSystem& emitter, GameObject& hitObject) {
  Physics::DeliverParticleCollision(emitter.gameObject(), hitObject);
}

}  // namespace mech
