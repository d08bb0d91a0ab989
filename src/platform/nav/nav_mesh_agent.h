#pragma once
// An object that walks the baked surface. The navigation system moves it through its crowd after
// Update: the object's position follows the agent (surface point + baseOffset) and its rotation
// turns toward the direction of travel at angularSpeed. Enabling places it on the surface at its
// object's position; disabling or destroying frees its crowd slot.
#include <limits>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/nav/nav_types.h"

namespace mech {

class NavigationWorld;

class NavMeshAgent : public Behaviour {
  MECH_COMPONENT(NavMeshAgent, Behaviour)

 public:
  NavMeshAgent() { SetThinks(false); }
  ~NavMeshAgent() override;

  // Read by the crowd every frame, so they can be changed at any time.
  float speed = 3.5f;           // top speed, units per second
  float angularSpeed = 120.0f;  // degrees per second
  float acceleration = 8.0f;    // units per second squared, speeding up and braking
  float stoppingDistance = 0.0f;
  bool autoBraking = true;  // slow down so as to stop at stoppingDistance rather than overshoot
  float radius = 0.5f;
  float height = 2.0f;
  float baseOffset = 0.0f;     // height of the object above the surface point
  bool updatePosition = true;  // write the object's position
  bool updateRotation = true;  // turn the object toward its motion
  bool isStopped = false;      // brakes to a halt on its path; clearing it goes on along the path
  NavAvoidance avoidance = NavAvoidance::Medium;

  // Plans a path to the surface point nearest `target`. False when this agent is not on the
  // surface or the target has no surface near it.
  bool SetDestination(Vec3 target);
  void Stop() { isStopped = true; }
  void Resume() { isStopped = false; }
  // Moves the agent to the surface point nearest `position` at once, dropping its path.
  bool Warp(Vec3 position);
  void ResetPath();
  // The path test from where this agent stands, without changing its own path.
  bool CalculatePath(Vec3 target, NavMeshPath& path) const;

  Vec3 destination() const { return destination_; }
  // Path length left from the agent to the end of its path; 0 without a path, infinity while the
  // path is still being planned.
  float remainingDistance() const;
  Vec3 velocity() const { return velocity_; }
  bool pathPending() const;
  bool hasPath() const { return hasDestination_; }
  bool isOnNavMesh() const { return slot_ >= 0; }
  // Partial while the destination cannot be reached (the agent heads for the closest point).
  NavMeshPathStatus pathStatus() const { return pathStatus_; }
  // The agent's point on the surface, whether or not the object follows it.
  Vec3 nextPosition() const { return surfacePosition_; }

  void OnEnable() override;
  void OnDisable() override;

  static void Bind(TypeBinder<NavMeshAgent>& b);

 private:
  friend class NavigationWorld;
  NavigationWorld* world_ = nullptr;
  int slot_ = -1;  // crowd index, -1 while off the surface
  Vec3 destination_{0.0f};
  bool hasDestination_ = false;
  bool arrived_ = false;  // held within stoppingDistance until the path changes or it drifts out
  NavMeshPathStatus pathStatus_ = NavMeshPathStatus::Invalid;
  Vec3 velocity_{0.0f};
  Vec3 surfacePosition_{0.0f};
  Vec3 lastWritten_{0.0f};  // object position this agent last wrote, to notice outside moves
  Vec3 lastPlacementTry_{std::numeric_limits<float>::infinity()};
  uint64_t placementVersion_ = ~0ull;
  // A far agent that sits crowd steps out moves by the time it missed on its next one: the crowd
  // holds its speed, acceleration and velocity scaled by that much (timeScale_), and the agent
  // keeps the time missed so far (missedTime_).
  float timeScale_ = 1.0f;
  float missedTime_ = 0.0f;
  bool movedThisStep_ = false;
  NavAvoidance steeringAvoidance_ = NavAvoidance::None;  // the quality chosen for it this step
  // Waiting in the world's line of path requests for destination_ (on the surface, in polygon
  // requestRef_); the crowd still holds whatever path it had.
  bool requestQueued_ = false;
  uint64_t requestRef_ = 0;
  // The full-path length is walked at most once per crowd step however often it is read.
  mutable float remainingCache_ = 0.0f;
  mutable uint64_t remainingStep_ = ~0ull;
};

}  // namespace mech
