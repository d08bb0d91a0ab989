#pragma once
// The colours the HUD tells things apart by: the health bar and the minimap's dots for enemies,
// bosses and pickups. Two palettes: the game's own, and one whose colours stay apart for the
// common colour-vision deficiencies (red-green and blue-yellow), the player's choice in settings.
// A HudColour on an element takes its role's colour when it becomes active and whenever the
// palette changes, so a switch shows at once.
#include "platform/core/component.h"
#include "platform/ui/color.h"

namespace mech {

enum class HudRole { PlayerHealth, Enemy, Boss, Coin, Checkpoint, HealthPickup };

class HudPalette {
 public:
  static Color Of(HudRole role);
  static bool colourBlindSafe();
  // Recolours every active HudColour of the running engine.
  static void SetColourBlindSafe(bool on);
};

// Paints its object's minimap marker, or else its image, in its role's colour.
class HudColour : public Behaviour {
  MECH_COMPONENT(HudColour, Behaviour)

 public:
  HudColour() { SetThinks(false); }
  explicit HudColour(HudRole r) : HudColour() { role = r; }
  HudRole role = HudRole::Enemy;

  void Apply();
  void OnEnable() override { Apply(); }
  static void Bind(TypeBinder<HudColour>& b);
};

}  // namespace mech

MECH_ENUM_NAMES(mech::HudRole, "PlayerHealth", "Enemy", "Boss", "Coin", "Checkpoint", "HealthPickup")
