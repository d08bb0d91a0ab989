/*
 * Compares a snapshot of the form, skin, skin count and store revision each frame and rewrites the
 * labels only when it differs.
 */
#include "menu/selection_labels.h"

#include "foundation/pref_keys.h"
#include "menu/player_selection_controller.h"
#include "platform/store/prefs.h"

namespace mech {

void SelectionLabels::Update() {
  if (!selection) return;
  int form = PlayerSelectionModel::currentPlayerIndex;
  int skin = PlayerSelectionModel::currentTextureIndex;
  // The words change with the shown form and skin, or when a purchase or a confirmation is stored.
  Shown now{form, skin, selection->skinCountOfCurrent(), Prefs::Revision()};
  if (shown_ && *shown_ == now) return;
  shown_ = now;
  size_t f = static_cast<size_t>(std::max(0, form));
  if (formName && f < formNames.size()) formName->text = formNames[f];
  // The cast turns a negative skin into a huge number, which fails the size test and leaves the
  // old name.
  if (skinName && f < skinNames.size() && static_cast<size_t>(skin) < skinNames[f].size())
    skinName->text = skinNames[f][static_cast<size_t>(skin)];
  if (counter) counter->text = "SKIN " + std::to_string(skin + 1) + " / " + std::to_string(now.skinCount);
  if (status) {
    bool owned = selection->IsOwned(form, skin);
    // Without a stored choice the default 0 makes skin 0 the equipped one, provided it is owned.
    bool confirmed = owned && Prefs::GetInt(keys::SelectedPlayerIndex(form), 0) == skin;
    status->text = confirmed ? "EQUIPPED" : owned ? "OWNED" : "FOR SALE";
  }
  for (size_t i = 0; i < formButtons.size(); i++)
    if (formButtons[i]) formButtons[i]->color = static_cast<int>(i) == form ? currentButtonColor : buttonColor;
}

}  // namespace mech
