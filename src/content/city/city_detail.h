#pragma once
// Levels of detail for the city. A building keeps its masses (walls, shop band, roofs, ramp) at
// every distance and drops its small clutter (cornices, parapets, roof tanks and air
// conditioners, antennas, the ramp's kerbs) once the clutter would be a few pixels; a prop is not
// drawn at all once it would be a few pixels. The hand-overs are by the share of the screen
// height, so a wider view or a bigger window keeps detail further out.
#include "platform/core/math.h"

namespace mech {
class GameObject;
}

namespace mech::content::city {

// Below this share of the view's height a part of about a metre and a half is three pixels of
// a 720-pixel view; it is measured against the building's own size.
inline constexpr float kClutterPixels = 3.0f;
inline constexpr float kClutterSize = 1.5f;
inline constexpr float kReferenceViewHeight = 720.0f;
// A prop goes when its largest side would be this many pixels of that view.
inline constexpr float kPropPixels = 4.0f;

void AddBuildingDetailLevels(GameObject& building, const Vec3& size);
void AddPropDetailLevels(GameObject& prop, float size);  // size: its largest side

}  // namespace mech::content::city
