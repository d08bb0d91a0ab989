#pragma once
// Levels of detail for the city. A building keeps its masses (walls, shop band, roofs, ramp) at
// every distance and drops its small clutter (cornices, parapets, roof tanks and air
// conditioners, antennas, the ramp's kerbs) once the clutter would be a few pixels; a prop swaps
// to its far stand-ins (parts named "Far...": a tree of a few triangles) once it is small on the
// screen, and is not drawn at all once it would be a few pixels. The hand-overs are by pixels of
// the view as drawn (the render target, smaller than the window at a render scale below 1), so a
// wider view, a bigger window or a finer render scale keeps detail further out.
#include "platform/core/math.h"

namespace mech {
class GameObject;
}

namespace mech::content::city {

// A part of about a metre and a half goes once it would be this many pixels of the view's height.
inline constexpr float kClutterPixels = 3.0f;
inline constexpr float kClutterSize = 1.5f;
// A prop with stand-ins shows its full detail while its largest side is at least this many
// pixels, its stand-ins below; any prop goes once it would be kPropPixels.
inline constexpr float kPropDetailPixels = 32.0f;
inline constexpr float kPropPixels = 3.0f;

void AddBuildingDetailLevels(GameObject& building, const Vec3& size);
void AddPropDetailLevels(GameObject& prop, float size);  // size: its largest side

}  // namespace mech::content::city
