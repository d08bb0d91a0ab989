/*
 * Restarts two particle systems on each enable and asks the engine to destroy the object after a
 * fixed time.
 */
#include "world/aerial_explosion.h"

#include "platform/core/binding_json.h"
#include "platform/render/particle_system.h"

namespace mech {

void AerialExplosion::Bind(TypeBinder<AerialExplosion>& b) {
  b.Field("ExplodeVideoParticles", &AerialExplosion::ExplodeVideoParticles)
      .Field("SparkTrailsParticles", &AerialExplosion::SparkTrailsParticles);
}

void AerialExplosion::OnEnable() {
  // Both are emptied before either plays, so no leftover particle mixes with the new burst.
  for (auto* ps : {ExplodeVideoParticles.get(), SparkTrailsParticles.get()})
    if (ps) ps->Clear();
  for (auto* ps : {ExplodeVideoParticles.get(), SparkTrailsParticles.get()})
    if (ps) ps->Play();
  gameObject().engine().Destroy(&gameObject(), kLifetime);
}

}  // namespace mech
