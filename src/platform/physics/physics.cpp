/*
 * Static shortcuts to the physics world of the current engine, for callers that hold neither.
 * Settings and queries are forwarded, some with their arguments reordered, so they act on the same
 * state as calls on PhysicsWorld itself. DeliverParticleCollision is different: it runs the
 * OnParticleCollision callbacks of both objects here, without asking the world.
 */
#include "platform/physics/physics.h"

#include <array>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace mech {

// Looked up anew on each call, so the result follows whichever engine is current.
PhysicsWorld& Physics::world() { return Engine::Get().System<PhysicsWorld>(); }

Vec3 Physics::gravity() { return world().gravity(); }
void Physics::SetGravity(const Vec3& g) { world().SetGravity(g); }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { world().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return world().GetIgnoreLayerCollision(a, b); }
bool Physics::queriesHitTriggers() { return world().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { world().queriesHitTriggers = hit; }

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, int layerMask, QueryTriggers triggers) {
  return world().OverlapSphere(center, radius, layerMask, triggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, RaycastHit* hit,
                      QueryTriggers triggers) {
  return world().Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggers triggers) {
  return world().Raycast(origin, direction, maxDistance, layerMask, &hit, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                                            QueryTriggers triggers) {
  return world().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggers triggers) {
  return world().SphereCast(origin, radius, direction, maxDistance, layerMask, &hit, triggers);
}

void Physics::DeliverParticleCollision(GameObject& emitter, GameObject& hit) {
  // Callbacks may destroy either object, so both are held as Refs and read again before use.
  Ref<GameObject> emitterRef(emitter), hitRef(hit);
  auto deliver = [](Ref<GameObject>& receiverObject, Ref<GameObject>& otherObject) {
    GameObject* receiver = receiverObject.get();
    if (!receiver) return;
    // Listed before the first callback, since a callback may add or remove components while the
    // loop runs.
    std::vector<Ref<Behaviour>> behaviours;
    for (const auto& c : receiver->components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.emplace_back(b);
    for (auto& r : behaviours) {
      Behaviour* b = r.get();
      GameObject* other = otherObject.get();
      if (!other) return;  // gone in an earlier callback
      // Skips just this receiver, which an earlier callback may have disabled or destroyed; the
      // rest still get their call.
      if (!b || !b->isActiveAndEnabled() || !b->gameObject().activeInHierarchy() || b->gameObject().destroyRequested())
        continue;
      b->OnParticleCollision(*other);
    }
  };
  // The emitter's behaviours hear first; if the hit object is gone after that, the second call
  // finds no receiver and does nothing.
  deliver(emitterRef, hitRef);
  deliver(hitRef, emitterRef);
}

}  // namespace mech
