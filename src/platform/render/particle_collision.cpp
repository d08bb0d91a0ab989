#include "platform/render/particle_collision.h"

#include "platform/render/particle_system.h"

namespace mech {

// TODO: sweep through the physics world (PhysicsWorld::ParticleSweep) and deliver through
// Physics::DeliverParticleCollision once the physics module provides them; until then particles
// fly through everything.
bool SweepParticle(Engine&, const Vec3&, const Vec3&, float, int, ParticleHit&) { return false; }
void ReportParticleHit(ParticleSystem&, GameObject&) {}

}  // namespace mech
