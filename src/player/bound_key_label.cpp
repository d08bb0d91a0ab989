#include "player/bound_key_label.h"

#include "platform/core/binding_json.h"
#include "platform/input/key_bindings.h"
#include "platform/ui/text.h"

namespace mech {

std::string BoundKeyLabel::ShortLabel(const std::string& action) {
  const KeyBindings& table = KeyBindings::Current();
  for (int slot = 0; slot < KeyBindings::kPadSlot; slot++)
    if (std::string c = table.Control(action, slot); !c.empty()) return KeyBindings::ControlLabel(c);
  return {};
}

void BoundKeyLabel::Update() {
  const KeyBindings& table = KeyBindings::Current();
  // Before the game's table is in force (a bare test scene) the builder's text stands.
  if (shownVersion_ == table.version() || !table.Find(action)) return;
  shownVersion_ = table.version();
  if (Text* t = GetComponent<Text>()) t->text = ShortLabel(action);
}

void BoundKeyLabel::Bind(TypeBinder<BoundKeyLabel>& b) { b.Field("action", &BoundKeyLabel::action); }

}  // namespace mech
