#pragma once
// The helicopter of a boss wave: flies after the player on its agent at a height that follows the
// form (low over a walking or driving player, high over the jet or a level of rooftops and
// aircraft), faces the player and fires when it hovers. While it lives it keeps the spawner
// bringing soldiers: one spawn request at a time, a new one once the last has run its course.
#include "platform/core/runtime.h"

namespace mech {

class NavMeshAgent;
class WeaponLauncher;

class Helicopter : public Behaviour {
  MECH_COMPONENT(Helicopter, Behaviour)

 public:
  static constexpr float kLowFlight = 6.0f;
  static constexpr float kHighFlight = 32.0f;
  float groundOffset = kHighFlight;
  Ref<WeaponLauncher> weaponLauncher;

  NavMeshAgent* agent() const { return agent_.get(); }
  bool spawnRequestPending() const;

  void OnEnable() override;
  void Update() override;
  static void Bind(TypeBinder<Helicopter>& b);

 private:
  void RequestSpawn();
  Ref<NavMeshAgent> agent_;
  SequenceHandle spawnRequest_;
};

}  // namespace mech
