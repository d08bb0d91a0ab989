#pragma once
// The outline of a radially filled image, as a fan around its centre: from angle a0 (radians,
// counter-clockwise from the right, y up) sweeping `sweep` radians, on the ellipse inside the
// rectangle or on the rectangle's own edge. On the edge the corners the sweep passes are points of
// the outline, so a quarter of the sweep covers a quarter of the button and not a cut-off corner.
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"

namespace mech::gl {

std::vector<Vec2> FillFan(const UiRect& r, float a0, float sweep, bool ellipse);

}  // namespace mech::gl
