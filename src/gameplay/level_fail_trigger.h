#pragma once
// The volume under the map: falling into it costs exactly the health that is left; on an endless
// level, where that is no death, the form is also put back on the ground.
#include "platform/core/runtime.h"

namespace mech {

class LevelFailTrigger : public Behaviour {
  MECH_COMPONENT(LevelFailTrigger, Behaviour)

 public:
  LevelFailTrigger() { SetThinks(false); }
  void OnTriggerEnter(Collider& other) override;

 private:
  static void PutBack(GameObject& form);
};

}  // namespace mech
