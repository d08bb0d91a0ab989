#pragma once
// The delayed blast of an air raid or a big explosion: `delay` real seconds after it appears,
// every foot soldier within `radius` is reported to the gameplay controller as killed here and
// then dies. Soldiers outside the radius, and soldiers already dead, are left alone.
#include "platform/core/runtime.h"

namespace mech {

class EnemyDeathInRadius : public Behaviour {
  MECH_COMPONENT(EnemyDeathInRadius, Behaviour)

 public:
  EnemyDeathInRadius() { SetThinks(false); }
  float delay = 4.0f;
  float radius = 5.0f;

  void OnEnable() override;
  // The blast itself (what the delay leads to).
  void KillAround();
  static void Bind(TypeBinder<EnemyDeathInRadius>& b);
};

}  // namespace mech
