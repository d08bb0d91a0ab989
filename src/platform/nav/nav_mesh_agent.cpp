/*
 * Passes an agent's requests to the navigation world, which owns the crowd and writes this agent's
 * private state back. The link is world_: Register sets it on enabling and Unregister clears it,
 * and without it the requests simply fail. Being registered does not mean standing on the surface,
 * as slot_ stays -1 until the world finds a place.
 */
#include "platform/nav/nav_mesh_agent.h"

#include "platform/core/binding_json.h"
#include "platform/core/game_object.h"
#include "platform/nav/navigation_world.h"

namespace mech {

// An agent destroyed while registered would leave a dangling pointer in the world's list. After a
// disable world_ is already null, so nothing is undone twice.
NavMeshAgent::~NavMeshAgent() {
  if (world_) world_->Unregister(this);
}

void NavMeshAgent::OnEnable() { gameObject().engine().System<NavigationWorld>().Register(this); }

void NavMeshAgent::OnDisable() {
  if (world_) world_->Unregister(this);
}

bool NavMeshAgent::SetDestination(Vec3 target) { return world_ && world_->AgentSetDestination(*this, target); }

bool NavMeshAgent::Warp(Vec3 position) { return world_ && world_->AgentWarp(*this, position); }

void NavMeshAgent::ResetPath() {
  if (world_) world_->AgentResetPath(*this);
}

// Starts from the agent's surface point, not the object's position, which differs by baseOffset or
// when updatePosition is off.
bool NavMeshAgent::CalculatePath(Vec3 target, NavMeshPath& path) const {
  path.ClearCorners();
  if (!world_ || slot_ < 0) return false;
  return world_->CalculatePath(surfacePosition_, target, path);
}

float NavMeshAgent::remainingDistance() const {
  if (!hasDestination_) return 0.0f;
  // The infinity covers a destination that outlived its world, whose destructor clears world_ but
  // leaves hasDestination_ set.
  return world_ ? world_->AgentRemainingDistance(*this) : std::numeric_limits<float>::infinity();
}

bool NavMeshAgent::pathPending() const { return world_ && world_->AgentPathPending(*this); }

// Writing the destination property plans a path through SetDestination but drops its result; the
// SetDestination op reports a refusal.
void NavMeshAgent::Bind(TypeBinder<NavMeshAgent>& b) {
  b.Field("speed", &NavMeshAgent::speed)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("autoBraking", &NavMeshAgent::autoBraking)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height)
      .Field("baseOffset", &NavMeshAgent::baseOffset)
      .Field("updatePosition", &NavMeshAgent::updatePosition)
      .Field("updateRotation", &NavMeshAgent::updateRotation)
      .Field("isStopped", &NavMeshAgent::isStopped)
      .Field("avoidance", &NavMeshAgent::avoidance)
      .Property(
          "destination", [](NavMeshAgent& a) { return a.destination(); },
          [](NavMeshAgent& a, const Vec3& v) { a.SetDestination(v); })
      .ReadOnly("remainingDistance", [](NavMeshAgent& a) { return a.remainingDistance(); })
      .ReadOnly("velocity", [](NavMeshAgent& a) { return a.velocity(); })
      .ReadOnly("pathPending", [](NavMeshAgent& a) { return a.pathPending(); })
      .ReadOnly("hasPath", [](NavMeshAgent& a) { return a.hasPath(); })
      .ReadOnly("isOnNavMesh", [](NavMeshAgent& a) { return a.isOnNavMesh(); })
      .ReadOnly("pathStatus", [](NavMeshAgent& a) { return a.pathStatus(); })
      .Op("SetDestination", &NavMeshAgent::SetDestination)
      .Op("Stop", &NavMeshAgent::Stop)
      .Op("Resume", &NavMeshAgent::Resume)
      .Op("Warp", &NavMeshAgent::Warp)
      .Op("ResetPath", &NavMeshAgent::ResetPath);
}

}  // namespace mech
