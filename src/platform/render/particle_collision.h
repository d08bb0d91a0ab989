#pragma once
// The bridge from particles to the physics world, kept out of the particle system so that the
// simulation reads without physics types.
#include "platform/core/fwd.h"
#include "platform/core/math.h"

namespace mech {

class ParticleSystem;

struct ParticleHit {
  Vec3 point{0.0f};  // where the particle stops: its centre against the surface
  Vec3 normal{0.0f, 1.0f, 0.0f};
  GameObject* object = nullptr;
};

// Sweeps a sphere of `radius` from `from` to `to` against colliders on the layers of `mask`.
bool SweepParticle(Engine& engine, const Vec3& from, const Vec3& to, float radius, int mask, ParticleHit& hit);
// Tells the hit object and the emitter about the contact (OnParticleCollision).
void ReportParticleHit(ParticleSystem& emitter, GameObject& hitObject);

}  // namespace mech
