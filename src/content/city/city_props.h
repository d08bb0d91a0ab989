#pragma once
// Street furniture. Each prop is one object on the Buildings layer with a static box collider
// and a navigation obstacle, and its looks as children. What overhangs the collider (a tree's
// leaves, a lamp's arm and head, the fountain's bowl) is a camera obstacle only.
#include "content/city/city_plan.h"

namespace mech {
class GameObject;
}

namespace mech::content::city {

GameObject& BuildProp(GameObject& parent, const PlannedProp& prop);

}  // namespace mech::content::city
