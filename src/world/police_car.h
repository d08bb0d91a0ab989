#pragma once
// A police car of a police wave: drives at the player and, the first moment it stands still,
// lets out its one policeman; from then on it stays parked.
#include "platform/core/runtime.h"

namespace mech {

class NavMeshAgent;

class PoliceCar : public Behaviour {
  MECH_COMPONENT(PoliceCar, Behaviour)

 public:
  Ref<Transform> policeManSpawnTransform;
  Prefab policeMan;  // the policeman's template
  // The policeman once he is out (the template stays above, for the record).
  Ref<GameObject> policeManInstance;

  bool policeManInstanced() const { return policeManInstanced_; }
  NavMeshAgent* agent() const { return agent_.get(); }

  void OnEnable() override;
  void Update() override;
  static void Bind(TypeBinder<PoliceCar>& b);

 private:
  Ref<NavMeshAgent> agent_;
  bool policeManInstanced_ = false;
  bool hasDriven_ = false;
};

}  // namespace mech
