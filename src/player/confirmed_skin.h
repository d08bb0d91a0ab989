#pragma once
// On each form of a robot in play: paints the form with the skin the player confirmed for it in
// the menu ("SelectedPlayerIndex" + form), when that skin is owned, and with the form's own skin
// 0 otherwise. Paints through the form's PlayerMaterialChange each time the form becomes active,
// after that component's own painting, so a form switch never brings back another form's skin.
#include "platform/core/runtime.h"

namespace mech {

class ConfirmedSkin : public Behaviour {
  MECH_COMPONENT(ConfirmedSkin, Behaviour)

 public:
  ConfirmedSkin() { SetThinks(false); }
  explicit ConfirmedSkin(int form) : ConfirmedSkin() { this->form = form; }
  int form = 0;  // as PlayerType

  // The skin the stored choice gives this form: the confirmed one if owned, else 0.
  static int SkinFor(int form);
  void Apply();
  void OnEnable() override { Apply(); }
  static void Bind(TypeBinder<ConfirmedSkin>& b);
};

}  // namespace mech
