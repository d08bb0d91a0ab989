#pragma once
// Scene bindings of a screen: actions run each time the screen's object becomes active and each
// time it stops being active (the entrance of its cards, the tutorial, the selection stage that
// goes with it, the wipe that covers a screen leaving).
#include "platform/core/runtime.h"
#include "platform/ui/ui_event.h"

namespace mech {

class ScreenEvents : public Behaviour {
  MECH_COMPONENT(ScreenEvents, Behaviour)

 public:
  ScreenEvents() { SetThinks(false); }
  UiEvent onShown;
  UiEvent onHidden;
  void OnEnable() override { onShown.Invoke(); }
  void OnDisable() override { onHidden.Invoke(); }
};

}  // namespace mech
