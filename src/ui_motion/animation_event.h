#pragma once
// Switches objects on and off at fixed moments after its own object becomes active (1.25 s and
// 1.5 s of real time). The switches belong to no scene object, so they happen even if this object
// has gone inactive meanwhile.
#include <vector>

#include "platform/core/runtime.h"

namespace mech {

class AnimationEvent : public Behaviour {
  MECH_COMPONENT(AnimationEvent, Behaviour)

 public:
  AnimationEvent() { SetThinks(false); }

  std::vector<Ref<GameObject>> ObjectsToEnable;
  std::vector<Ref<GameObject>> ObjectsToDisable;

  static constexpr float kEnableAfter = 1.25f;
  static constexpr float kDisableAfter = 1.5f;

  void OnEnable() override;
  static void Bind(TypeBinder<AnimationEvent>& b);
};

}  // namespace mech
