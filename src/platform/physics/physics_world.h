#pragma once
// The physics world of an engine (`engine.System<PhysicsWorld>()`). It steps once per engine
// fixed step, after FixedUpdate, by the engine's current fixed step length, so that slowing the
// game's fixed step slows the simulation with it.
//
// Each step:
//   1. static colliders, triggers and kinematic bodies take their pose from their transforms;
//      a dynamic body whose transform was set by code since the last step is teleported there;
//   2. the simulation advances one step;
//   3. dynamic bodies write their pose to their transforms;
//   4. contacts are collected, then delivered: OnTriggerEnter/Stay/Exit and OnCollisionEnter,
//      to the behaviours of both objects and, for a collider that is part of a body on another
//      object, to the behaviours of the body's object as well. Anything destroyed or disabled by
//      an earlier callback is skipped.
// A trigger pair also exits, at once, when either collider is disabled or destroyed or its
// object deactivated.
//
// Queries read the world as of the last step plus every collider added or removed since (a
// static collider moved by code is seen at its new place after the next step).
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/physics/physics_types.h"

namespace mech {

struct PhysicsWorldImpl;

class PhysicsWorld final : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  Engine& engine() const { return engine_; }

  Vec3 gravity() const;
  void SetGravity(const Vec3& g);

  // Layers 0-31; by default every layer collides with every layer. Also filters contacts.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;
  bool queriesHitTriggers = true;

  // Runs one step of `dt` seconds (the frame hook calls this with the engine's fixed step).
  void Simulate(float dt);

  // Colliders touching or inside the sphere, sorted by the distance from the sphere's centre to
  // each collider's world centre (Collider::worldCenter), nearer first, ties broken by creation
  // order (older first). Each collider appears once.
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::UseGlobal) const;
  // The nearest hit along the ray. A ray that starts inside a collider does not hit that collider.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, RaycastHit* hit,
               QueryTriggers triggers = QueryTriggers::UseGlobal) const;
  // Every collider the ray meets (its nearest point on each), nearer first.
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                     int layerMask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::UseGlobal) const;
  // A sphere swept along the ray; the nearest collider it meets. distance is how far the
  // sphere's centre travelled.
  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, int layerMask,
                  RaycastHit* hit, QueryTriggers triggers = QueryTriggers::UseGlobal) const;

  // For particle systems: the first solid collider met by a particle of `radius` moving from
  // `from` to `to` (a ray when radius is 0). Triggers are never hit.
  std::optional<RaycastHit> ParticleSweep(const Vec3& from, const Vec3& to, float radius,
                                          int layerMask = kAllLayers) const;

  // Counts of what the simulation holds, for leak checks and diagnostics.
  struct Stats {
    size_t collisionObjects = 0;  // everything in the simulation (bodies included)
    size_t rigidBodies = 0;
    size_t shapes = 0;        // shapes alive, compound shapes of bodies included
    size_t colliders = 0;     // colliders known to the world
    size_t trackedPairs = 0;  // contact pairs remembered between steps
    size_t manifolds = 0;
  };
  Stats stats() const;
  size_t stepCount() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend struct PhysicsWorldImpl;
  friend PhysicsWorldImpl& ImplOf(PhysicsWorld& w);
  void OnSceneLoaded(int buildIndex) override;

  Engine& engine_;
  int hookId_ = 0;
  std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace mech
