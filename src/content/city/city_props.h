#pragma once
// Street furniture. Each prop is one object on the Buildings layer with a static box collider
// and a navigation obstacle, and its looks as children.
#include "content/city/city_plan.h"

namespace mech {
class GameObject;
}

namespace mech::content::city {

GameObject& BuildProp(GameObject& parent, const PlannedProp& prop);

}  // namespace mech::content::city
