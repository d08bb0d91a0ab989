#include "player/confirmed_skin.h"

#include "foundation/pref_keys.h"
#include "platform/core/binding_json.h"
#include "platform/store/prefs.h"
#include "player/player_controller.h"

namespace mech {

int ConfirmedSkin::SkinFor(int form) {
  int skin = Prefs::GetInt(keys::SelectedPlayerIndex(form), 0);
  if (skin < 0 || Prefs::GetInt(keys::PlayerIndex(form, skin), 0) != 1) return 0;
  return skin;
}

void ConfirmedSkin::Apply() {
  auto* paint = GetComponent<PlayerMaterialChange>();
  if (!paint) return;
  // The painter reads the shared index; lend it this form's choice for the one call.
  int shared = PlayerMaterialChange::currentTextureIndex;
  PlayerMaterialChange::currentTextureIndex = SkinFor(form);
  paint->Apply();
  PlayerMaterialChange::currentTextureIndex = shared;
}

void ConfirmedSkin::Bind(TypeBinder<ConfirmedSkin>& b) {
  b.Field("form", &ConfirmedSkin::form).Op("Apply", &ConfirmedSkin::Apply);
}

}  // namespace mech
