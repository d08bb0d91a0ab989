#pragma once
// Street furniture. Each prop is one object on the Buildings layer with a static box collider
// and a navigation obstacle, and its looks as children. What overhangs the collider (a tree's
// leaves, a lamp's arm and head, the fountain's bowl) is a camera obstacle only.
#include <vector>

#include "content/city/city_plan.h"

namespace mech {
class GameObject;
}

namespace mech::content::city {

GameObject& BuildProp(GameObject& parent, const PlannedProp& prop);

// Where a street lamp's light hangs (world space) and how far it reaches: what BuildProp gives the
// lamp's light, worked out from the plan, so that the ground can be cut by the lamps over it
// before any lamp exists.
struct LampLight {
  Vec3 position{0.0f};
  float range = 0.0f;
};
LampLight StreetLampLight(const PlannedProp& lamp);
std::vector<LampLight> StreetLampLights(const CityPlan& plan);

}  // namespace mech::content::city
