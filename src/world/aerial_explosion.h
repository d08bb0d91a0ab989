#pragma once
// An explosion effect object that can be shown again and again: each time it becomes active it
// restarts its two particle systems from nothing, and it goes 4 s of game time later.
#include "platform/core/runtime.h"

namespace mech {

class ParticleSystem;

class AerialExplosion : public Behaviour {
  MECH_COMPONENT(AerialExplosion, Behaviour)

 public:
  static constexpr float kLifetime = 4.0f;
  AerialExplosion() { SetThinks(false); }
  Ref<ParticleSystem> ExplodeVideoParticles;
  Ref<ParticleSystem> SparkTrailsParticles;

  void OnEnable() override;
  static void Bind(TypeBinder<AerialExplosion>& b);
};

}  // namespace mech
