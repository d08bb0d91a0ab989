/*
 * Maps each HUD role to a pair of colours and answers the one that a process-wide flag selects.
 * Changing the flag repaints the elements found in the running engine, and an element enabled
 * later paints itself through the same lookup. The choice is not stored here; the settings table
 * does that.
 */
#include "settings/hud_palette.h"

#include "platform/core/binding_json.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/kits/minimap/minimap_marker.h"
#include "platform/ui/image.h"

namespace mech {
namespace {

bool g_colourBlindSafe = false;

// The safe set is the Okabe-Ito palette: its vermillion, sky blue, bluish green, yellow and
// reddish purple keep distinct hues and lightness under protanopia, deuteranopia and tritanopia.
struct RoleColours {
  Color standard, safe;
};

RoleColours ColoursOf(HudRole role) {
  switch (role) {
    case HudRole::PlayerHealth:
      return {{0.2f, 0.85f, 0.35f, 1.0f}, {0.34f, 0.71f, 0.91f, 1.0f}};
    case HudRole::Enemy:
      return {{1.0f, 0.2f, 0.2f, 1.0f}, {0.84f, 0.37f, 0.0f, 1.0f}};
    case HudRole::Boss:
      return {{1.0f, 0.35f, 0.1f, 1.0f}, {0.8f, 0.47f, 0.65f, 1.0f}};
    case HudRole::Coin:
      return {{1.0f, 0.85f, 0.1f, 1.0f}, {0.94f, 0.89f, 0.26f, 1.0f}};
    case HudRole::Checkpoint:
      return {{0.2f, 0.9f, 1.0f, 1.0f}, {0.34f, 0.71f, 0.91f, 1.0f}};
    case HudRole::HealthPickup:
      return {{0.2f, 1.0f, 0.3f, 1.0f}, {0.0f, 0.62f, 0.45f, 1.0f}};
  }
  // Reached only by a value outside the enum. The switch has no default, so a compiler that checks
  // enum switches can point out a role added without a case.
  return {Colors::White, Colors::White};
}

}  // namespace

Color HudPalette::Of(HudRole role) {
  RoleColours c = ColoursOf(role);
  return g_colourBlindSafe ? c.safe : c.standard;
}

bool HudPalette::colourBlindSafe() { return g_colourBlindSafe; }

void HudPalette::SetColourBlindSafe(bool on) {
  // The flag is set first because Apply reads it through Of. With no engine running, only the flag
  // changes.
  g_colourBlindSafe = on;
  if (Engine* e = Engine::TryGet())
    for (HudColour* c : e->FindObjectsOfType<HudColour>()) c->Apply();
}

void HudColour::Apply() {
  Color c = HudPalette::Of(role);
  // The marker wins when an object has both, and takes the palette's alpha of 1.
  if (auto* marker = GetComponent<MinimapMarker>()) {
    marker->color = c;
  } else if (auto* image = GetComponent<Image>()) {
    // An image keeps its own alpha, so one at 0.5 stays half transparent under either palette.
    c.a = image->color.a;
    image->color = c;
  }
}

void HudColour::Bind(TypeBinder<HudColour>& b) { b.Field("role", &HudColour::role).Op("Apply", &HudColour::Apply); }

}  // namespace mech
