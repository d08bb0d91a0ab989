#pragma once
// Shows and hides the image or text on its object in a rhythm: on for onDuration, off for
// offDuration, loopCount times (at least once) or forever, all on real time. The steps are
// delayed calls that belong to no scene object, so a chain runs to its end even if the object
// goes inactive, and each enable starts a chain of its own.
#include "platform/core/runtime.h"
#include "platform/ui/graphic.h"

namespace mech {

class BlinkingTweener : public Behaviour {
  MECH_COMPONENT(BlinkingTweener, Behaviour)

 public:
  BlinkingTweener() { SetThinks(false); }

  float delay = 0.0f;
  float onDuration = 1.0f;
  float offDuration = 1.0f;
  bool isLoop = false;
  int loopCount = 0;
  int loopID = 0;  // running: how many times the graphic has been shown and hidden
  Ref<MaskableGraphic> maskableGraphic;

  void OnEnable() override;
  static void Bind(TypeBinder<BlinkingTweener>& b);

 private:
  void TurnOn();
  void TurnOff();
};

}  // namespace mech
