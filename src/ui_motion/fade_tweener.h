#pragma once
// Fades a whole subtree (through a canvas group) from one opacity to another each time the object
// is enabled. It runs on game time, so a frozen game holds it at its start value.
#include "platform/core/runtime.h"

namespace mech {

class FadeTweener : public Behaviour {
  MECH_COMPONENT(FadeTweener, Behaviour)

 public:
  FadeTweener() { SetThinks(false); }

  float startFadeValue = 0.0f;
  float endFadeValue = 1.0f;
  float delay = 0.0f;
  float duration = 1.0f;

  void OnEnable() override;
  static void Bind(TypeBinder<FadeTweener>& b);
};

}  // namespace mech
