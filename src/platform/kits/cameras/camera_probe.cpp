#include "platform/kits/cameras/camera_probe.h"

#include <algorithm>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/kits/cameras/camera_obstacle.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace mech::kits {

namespace {
bool Blocks(const RaycastHit& hit, const Transform* ignore) {
  if (!hit.collider || hit.collider->attachedRigidbody()) return false;
  if (ignore && hit.collider->transform().IsChildOf(const_cast<Transform*>(ignore)->root())) return false;
  return true;
}

float NearestBlock(PhysicsWorld& world, const Vec3& from, const Vec3& dir, float reach, int layers,
                   const Transform* ignore) {
  for (const RaycastHit& hit : world.RaycastAll(from, dir, reach, layers, QueryTriggers::Ignore))
    if (Blocks(hit, ignore)) return hit.distance;
  return reach;
}
}  // namespace

float ClearDistance(Engine& engine, const Vec3& from, const Vec3& direction, float wanted, float radius, int layers,
                    const Transform* ignore) {
  if (wanted <= 0.0f) return 0.0f;
  PhysicsWorld& world = engine.System<PhysicsWorld>();
  float reach = wanted + radius;
  // The centre ray and four around it stand in for the camera's near plane.
  Vec3 side = glm::length(glm::cross(direction, kUp)) > 1e-3f ? glm::normalize(glm::cross(direction, kUp)) : kRight;
  Vec3 up = glm::normalize(glm::cross(side, direction));
  const Vec3 offsets[] = {Vec3(0.0f), side * radius, -side * radius, up * radius, -up * radius};
  float best = reach;
  for (const Vec3& o : offsets) best = std::min(best, NearestBlock(world, from + o, direction, reach, layers, ignore));
  float clear = best - radius;
  // The rays miss a corner or a thin trunk that passes between them; the swept sphere does not.
  // It reports only the nearest collider, so a hit on the target's own body or a moving one is
  // left to the rays.
  RaycastHit swept;
  if (world.SphereCast(from, radius, direction, wanted, layers, &swept, QueryTriggers::Ignore) && Blocks(swept, ignore))
    clear = std::min(clear, swept.distance);
  // Leaves and lamp arms have no colliders (nothing else should bump into them), only shapes kept
  // for the cameras.
  clear =
      std::min(clear, CameraObstacleDistance(engine, from, direction, std::max(clear, 0.0f), radius, layers, ignore));
  return std::clamp(clear, 0.0f, wanted);
}

float GroundHeightBelow(Engine& engine, const Vec3& point, int layers, const Transform* ignore) {
  PhysicsWorld& world = engine.System<PhysicsWorld>();
  constexpr float kAbove = 1.0f;  // the camera may already have sunk a little into the ground
  constexpr float kReach = 50.0f;
  Vec3 from = point + kUp * kAbove;
  for (const RaycastHit& hit : world.RaycastAll(from, -kUp, kReach, layers, QueryTriggers::Ignore))
    if (Blocks(hit, ignore)) return hit.point.y;
  return -std::numeric_limits<float>::infinity();
}

}  // namespace mech::kits
