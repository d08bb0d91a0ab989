#pragma once
// The tank of a boss wave: drives at the player on its agent, keeps its turret on the player, and
// fires only while it stands; the launcher is hidden while the tank moves. Its hit points are the
// weapon system's health pool on the same object.
#include "platform/core/runtime.h"

namespace mech {

class NavMeshAgent;
class WeaponLauncher;

class Tank : public Behaviour {
  MECH_COMPONENT(Tank, Behaviour)

 public:
  Ref<Transform> turretTransform;
  Ref<WeaponLauncher> weaponLauncher;

  NavMeshAgent* agent() const { return agent_.get(); }

  void OnEnable() override;
  void Update() override;
  static void Bind(TypeBinder<Tank>& b);

 private:
  Ref<NavMeshAgent> agent_;
};

}  // namespace mech
