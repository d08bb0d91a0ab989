#pragma once
// The band that sweeps across the menu whenever a screen leaves, so that no screen simply
// vanishes. A leaving screen asks for it from its deactivation, which may come in the middle of a
// scene teardown; the sweep therefore starts on the next frame, by replaying the motions of the
// band's object (its tweeners start again on activation).
#include "platform/core/binding_json.h"
#include "platform/core/runtime.h"

namespace mech {

class ScreenWipe : public Behaviour {
  MECH_COMPONENT(ScreenWipe, Behaviour)

 public:
  Ref<GameObject> band;
  void Replay() { pending_ = true; }
  bool pending() const { return pending_; }
  void Update() override {
    if (!pending_ || !band) return;
    pending_ = false;
    band->SetActive(false);
    band->SetActive(true);
  }
  static void Bind(TypeBinder<ScreenWipe>& b) { b.Field("band", &ScreenWipe::band).Op("Replay", &ScreenWipe::Replay); }

 private:
  bool pending_ = false;
};

}  // namespace mech
