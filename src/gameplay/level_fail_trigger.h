#pragma once
// The volume under the map: falling into it costs exactly the health that is left.
#include "platform/core/runtime.h"

namespace mech {

class LevelFailTrigger : public Behaviour {
  MECH_COMPONENT(LevelFailTrigger, Behaviour)

 public:
  LevelFailTrigger() { SetThinks(false); }
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace mech
