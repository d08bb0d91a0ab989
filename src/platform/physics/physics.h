#pragma once
// Physics in one include, and the static face of the current engine's physics world that game
// code calls: Physics::OverlapSphere(...), Physics::Raycast(...), ...
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace mech {

class Physics {
 public:
  static PhysicsWorld& world();  // of Engine::Get()

  static Vec3 gravity();
  static void SetGravity(const Vec3& g);
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  // Sorted by distance from `center` to each collider's world centre, then by creation order;
  // see PhysicsWorld::OverlapSphere.
  static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::UseGlobal);
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                      int layerMask = kAllLayers, RaycastHit* hit = nullptr,
                      QueryTriggers triggers = QueryTriggers::UseGlobal);
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                            int layerMask = kAllLayers,
                                            QueryTriggers triggers = QueryTriggers::UseGlobal);
  static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance = kInfinity, int layerMask = kAllLayers,
                         QueryTriggers triggers = QueryTriggers::UseGlobal);

  // A particle of `emitter` hit `hit`: each side's active behaviours get OnParticleCollision
  // with the other side's object (the emitter hears of the object hit, the object hit hears of
  // the emitter). Either side may destroy or disable things in its callback.
  static void DeliverParticleCollision(GameObject& emitter, GameObject& hit);
};

}  // namespace mech
