#pragma once
// The navigation system of an engine: bakes the walkable surface from the scene's NavMeshSource
// components, answers path tests and surface queries, and moves every NavMeshAgent through one
// crowd simulation after Update. Reached as engine.System<NavigationWorld>().
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/nav/nav_types.h"

namespace mech {

class NavMeshAgent;
struct NavGeometry;

class NavigationWorld : public EngineSystem {
 public:
  explicit NavigationWorld(Engine& engine);
  ~NavigationWorld() override;

  // Gathers every active, enabled NavMeshSource and bakes the surface, or reuses the one baked for
  // the same layout and settings earlier in this run (or found in the cache or shipped folder). Agents are
  // placed again on the new surface, keeping their destinations. Logs one line.
  NavBakeResult Bake(const NavBakeSettings& settings = {});
  // Same, from geometry gathered elsewhere (benchmarks, tools).
  NavBakeResult BakeGeometry(const NavGeometry& geometry, const NavBakeSettings& settings);
  // Folder for cached surfaces, one file per layout; empty keeps the cache in memory only.
  void SetCacheDirectory(std::filesystem::path folder) { cacheDir_ = std::move(folder); }
  const std::filesystem::path& cacheDirectory() const { return cacheDir_; }
  // Read-only folder of surfaces cooked with the game's data (same files, same names), looked in
  // after the cache folder; a layout found in neither is baked and written to the cache.
  void SetShippedDirectory(std::filesystem::path folder) { shippedDir_ = std::move(folder); }
  const std::filesystem::path& shippedDirectory() const { return shippedDir_; }
  static void ClearMemoryCache();
  void Clear();  // drops the surface; agents stay where they are, off the surface
  bool hasNavMesh() const;
  const NavBakeResult& lastBake() const { return lastBake_; }

  // ---- queries on the surface
  // Complete when the end is reachable, Partial when the path stops at the reachable point closest
  // to it (a rooftop seen from the street), Invalid when either end is off the surface.
  bool CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) const;
  // The same for a vehicle: it keeps off the surface closed to vehicles (a gap between a house and
  // a kiosk that a walker slips through and a car wedges in).
  bool CalculateVehiclePath(const Vec3& from, const Vec3& to, NavMeshPath& path) const;
  // Closes the piece of surface under `point` to vehicles' paths until the surface is baked or
  // cleared again; walkers and the crowd still use it. False when no surface lies there.
  bool CloseToVehicles(const Vec3& point);
  // The closest point of the surface within maxDistance of `point`.
  std::optional<Vec3> SamplePosition(const Vec3& point, float maxDistance) const;
  // Walks the surface from `from` toward `to`; true when an edge stops it first.
  bool Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit) const;

  // Box half-extents used to find the surface under path ends and destinations. Tall, so that a
  // destination in the air (a flying target) still maps to the ground or roof below it.
  Vec3 queryExtents{4.0f, 64.0f, 4.0f};
  // Box half-extents within which an agent's object must stand to be placed on the surface.
  Vec3 placementExtents{2.0f, 4.0f, 2.0f};

  // ---- the crowd
  // Takes effect at once (agents are placed again). Agents beyond the limit stay off the surface.
  void SetMaxAgents(int maxAgents);
  int maxAgents() const { return maxAgents_; }
  void SetMaxAgentRadius(float radius);  // the largest radius the crowd plans for
  int activeAgentCount() const;          // agents holding a crowd slot
  // Read by every crowd step, so a change applies from the next one. An agent whose own
  // `avoidance` is None stays out of avoidance whatever the quality.
  void SetAvoidance(const CrowdAvoidance& avoidance) { avoidance_ = avoidance; }
  const CrowdAvoidance& avoidance() const { return avoidance_; }
  // Where the player looks from, asked once a step; without one (or when it answers none) every
  // agent avoids at the chosen quality.
  void SetAvoidanceFocus(std::function<std::optional<Vec3>()> focus) { focus_ = std::move(focus); }
  // The avoidance quality the crowd steers this agent with while it moves (None when it has no
  // crowd slot).
  NavAvoidance AgentAvoidance(const NavMeshAgent& agent) const;
  // Read by every crowd step, like the avoidance; without a focus every agent moves every step.
  void SetStepRate(const CrowdStepRate& rate) { stepRate_ = rate; }
  const CrowdStepRate& stepRate() const { return stepRate_; }
  // Every how many crowd steps an agent at this distance from the focus is moved.
  int StrideAt(float distanceToFocus) const;
  // Whether the agent in crowd slot `slot` moves on crowd step `step` at `stride`: once in every
  // `stride` consecutive steps, the slots taking turns.
  static bool StepDue(int slot, uint64_t step, int stride);
  size_t registeredAgentCount() const { return agents_.size(); }
  // A new destination costs the crowd a path search. At most this many agents have theirs searched
  // in one step; the others wait in line in the order they asked (a newer destination keeps its
  // agent's place), walking on along the path they have meanwhile, so with N agents asking every
  // one is served within N / perStep steps. Below 1 counts as 1.
  void SetPathRequestsPerStep(int perStep) { pathRequestsPerStep_ = std::max(1, perStep); }
  int pathRequestsPerStep() const { return pathRequestsPerStep_; }
  size_t waitingPathRequests() const { return pathQueue_.size(); }
  // One crowd step: read agents' settings, simulate, write transforms. The engine calls it after
  // Update with the game delta.
  void Step(float dt);

  void OnSceneLoaded(int buildIndex) override;

 private:
  friend class NavMeshAgent;
  struct Impl;
  void Register(NavMeshAgent* agent);
  void Unregister(NavMeshAgent* agent);
  bool PlaceAgent(NavMeshAgent& agent, const Vec3& surfacePoint);
  void ReleaseSlot(NavMeshAgent& agent);
  bool RequestTarget(NavMeshAgent& agent);
  void QueueRequest(NavMeshAgent& agent, uint64_t ref, const Vec3& onSurface);
  void DropRequest(NavMeshAgent& agent);
  void ServePathRequests();
  bool SlideTarget(NavMeshAgent& agent, const Vec3& onSurface);
  bool AgentSetDestination(NavMeshAgent& agent, const Vec3& target);
  bool AgentWarp(NavMeshAgent& agent, const Vec3& position);
  void AgentResetPath(NavMeshAgent& agent);
  float AgentRemainingDistance(const NavMeshAgent& agent) const;
  bool AgentPathPending(const NavMeshAgent& agent) const;
  void InstallBaked(std::shared_ptr<const struct NavBakedData> data);
  bool FindPath(const Vec3& from, const Vec3& to, NavMeshPath& path, bool vehicle) const;
  void RebuildCrowd();
  void TryPlace(NavMeshAgent& agent);
  void LogBake(const NavBakeResult& r) const;
  std::shared_ptr<const struct NavBakedData> ReadStored(const std::filesystem::path& folder, uint64_t hash,
                                                        const char* what, bool& unfit) const;
  NavAvoidance AvoidanceFor(const NavMeshAgent& agent, const Vec3& at) const;  // `at`: where its object stands
  int StrideFor(const Vec3& at) const;

  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  std::vector<NavMeshAgent*> agents_;
  std::filesystem::path cacheDir_;
  std::filesystem::path shippedDir_;
  NavBakeResult lastBake_;
  int maxAgents_ = 512;
  float maxAgentRadius_ = 2.0f;
  CrowdAvoidance avoidance_;
  CrowdStepRate stepRate_;
  std::vector<NavMeshAgent*> pathQueue_;  // agents waiting for a path search, first come first served
  int pathRequestsPerStep_ = 8;
  std::vector<int> restingSlots_;  // agents that sit this step out, made inactive around it
  std::function<std::optional<Vec3>()> focus_;
  std::optional<Vec3> stepFocus_;  // the focus as this step read it
  int hookId_ = 0;
  uint64_t placementEpoch_ = 0;  // bumped by bakes, clears and freed slots: unplaced agents try again
  uint64_t stepCount_ = 0;       // crowd steps taken, for per-step caches
};

// The surface of the current engine, for callers that do not hold the engine (the game's soldiers).
struct NavMesh {
  static bool CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path);
  static bool CalculateVehiclePath(const Vec3& from, const Vec3& to, NavMeshPath& path);
  static bool CloseToVehicles(const Vec3& point);
  static std::optional<Vec3> SamplePosition(const Vec3& point, float maxDistance);
  static bool Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit);
};

}  // namespace mech
