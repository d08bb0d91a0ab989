#pragma once
// What the follow cameras ask the physics world: how far they can back away from what they
// watch before solid scenery is in the way, and where the ground is under them. Moving bodies
// (soldiers, cars) and triggers never push a camera in; only the static world does.
#include "platform/core/math.h"

namespace mech {
class Engine;
class Transform;
}  // namespace mech

namespace mech::kits {

// Distance from `from` along the unit `direction` that stays `radius` clear of static geometry
// and of the cameras' own obstacles (camera_obstacle.h), at most `wanted`. Colliders and obstacles
// under `ignore` (the target) do not count.
float ClearDistance(Engine& engine, const Vec3& from, const Vec3& direction, float wanted, float radius, int layers,
                    const Transform* ignore);
// Height of the static surface below (or just above) `point`; minus infinity when there is none.
float GroundHeightBelow(Engine& engine, const Vec3& point, int layers, const Transform* ignore);

}  // namespace mech::kits
