#include "platform/nav/navigation_world.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/nav/nav_baked_data.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_source.h"

namespace mech {

namespace {

constexpr int kQueryNodes = 4096;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxRemainingCorners = 256;
constexpr float kArriveEpsilon = 0.05f;
// However long an agent sat out, it never moves by more than this many steps' time at once (a
// change of time scale in between would otherwise send it flying).
constexpr float kMaxTimeScale = 8.0f;
// A destination this close to the one an agent already heads for (a chaser following the player
// from step to step) slides the end of its path along the surface instead of planning it anew...
constexpr float kSlideDistance = 2.0f;
// ...except once in this many crowd steps, the agents taking turns by slot, when it is planned in
// full: the way there may have changed since.
constexpr int kReplanStride = 25;
// The crowd looks for a shortcut past the next corner (a ray along the surface) on one step in
// this many for each agent, the agents taking turns by slot: a corner cut a few steps later is not
// seen, and the rays were a tenth of the crowd's work.
constexpr int kShortcutStride = 4;

const float* V(const Vec3& v) { return &v.x; }
Vec3 ToVec(const float* f) { return {f[0], f[1], f[2]}; }

bool IsPending(unsigned char state) {
  return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Path length from the agent through the crowd's look-ahead corners; `exact` when those corners
// reach the end of the path.
float CornerDistance(const dtCrowdAgent& ag, bool& exact) {
  exact = ag.ncorners == 0 || (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END);
  float total = 0.0f;
  const float* prev = ag.npos;
  for (int i = 0; i < ag.ncorners; ++i) {
    total += dtVdist(prev, &ag.cornerVerts[i * 3]);
    prev = &ag.cornerVerts[i * 3];
  }
  return total;
}

void ConfigureAvoidance(dtCrowd& crowd) {
  // Four qualities of velocity sampling, from cheap to thorough.
  const struct { unsigned char divs, rings, depth; } levels[4] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
  for (int i = 0; i < 4; ++i) {
    dtObstacleAvoidanceParams p;
    std::memcpy(&p, crowd.getObstacleAvoidanceParams(0), sizeof p);
    p.velBias = 0.5f;
    p.adaptiveDivs = levels[i].divs;
    p.adaptiveRings = levels[i].rings;
    p.adaptiveDepth = levels[i].depth;
    crowd.setObstacleAvoidanceParams(i, &p);
  }
}

}  // namespace

namespace {
// A polygon flag of our own, beside the builder's walkable one: the default filter includes every
// flag and excludes none, so the walkers never see it.
constexpr unsigned short kClosedToVehicles = 0x8000;
}  // namespace

struct NavigationWorld::Impl {
  dtNavMesh* nav = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  dtQueryFilter filter;
  dtQueryFilter vehicleFilter;  // the same, without the surface closed to vehicles
  std::shared_ptr<const NavBakedData> data;
  bool warnedFull = false;

  // The last few nearest-polygon answers. Every chasing soldier asks for the surface under the same
  // player position each step, and with the tall query box one search visits dozens of polygons.
  // Keyed by the exact point and box, so an answer is the one a new search would give.
  struct NearestMemo {
    Vec3 point{0.0f}, extents{-1.0f}, onSurface{0.0f};
    dtPolyRef ref = 0;
  };
  static constexpr int kMemoSize = 4;
  mutable NearestMemo memo[kMemoSize];
  mutable int memoNext = 0;

  Impl() { vehicleFilter.setExcludeFlags(kClosedToVehicles); }
  ~Impl() { Free(); }
  void FreeCrowd() {
    dtFreeCrowd(crowd);
    crowd = nullptr;
  }
  void Free() {
    FreeCrowd();
    dtFreeNavMeshQuery(query);
    query = nullptr;
    dtFreeNavMesh(nav);
    nav = nullptr;
    data.reset();
    ForgetNearest();
  }
  void ForgetNearest() {
    for (NearestMemo& m : memo) m = NearestMemo{};
  }
  dtPolyRef Nearest(const Vec3& p, const Vec3& extents, Vec3& onSurface) const {
    if (!query) return 0;
    for (const NearestMemo& m : memo)
      if (m.point == p && m.extents == extents) {
        if (m.ref) onSurface = m.onSurface;
        return m.ref;
      }
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query->findNearestPoly(V(p), V(extents), &filter, &ref, nearest))) ref = 0;
    NearestMemo& slot = memo[memoNext];
    memoNext = (memoNext + 1) % kMemoSize;
    slot = NearestMemo{p, extents, ref ? ToVec(nearest) : Vec3(0.0f), ref};
    if (ref) onSurface = slot.onSurface;
    return ref;
  }
};

NavigationWorld::NavigationWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
  hookId_ = engine_.AddHook(Phase::AfterUpdate, 100, [this] { Step(static_cast<float>(engine_.time().gameDelta)); });
}

NavigationWorld::~NavigationWorld() {
  engine_.RemoveHook(hookId_);
  for (NavMeshAgent* a : agents_) {
    a->world_ = nullptr;
    a->slot_ = -1;
  }
}

// ---------------------------------------------------------------- baking

NavBakeResult NavigationWorld::Bake(const NavBakeSettings& settings) {
  NavGeometry g;
  for (NavMeshSource* src : engine_.FindObjectsOfType<NavMeshSource>()) {
    if (!src->enabled()) continue;
    src->AppendWorldTriangles(g.verts, g.tris);
    g.walkable.resize(g.tris.size() / 3, src->area == NavSourceArea::Walkable ? 1 : 0);
  }
  return BakeGeometry(g, settings);
}

NavBakeResult NavigationWorld::BakeGeometry(const NavGeometry& g, const NavBakeSettings& settings) {
  const auto start = std::chrono::steady_clock::now();
  NavBakeResult r;
  r.triangles = g.triangleCount();
  r.layoutHash = HashLayout(g, settings);

  std::shared_ptr<const NavBakedData> data = FindInMemoryCache(r.layoutHash);
  if (data) r.source = NavBakeSource::MemoryCache;
  // The player's own cache first, then the surface cooked with the game's data; a file that is
  // there but unfit is named in the log once, and one in the cache is removed so that it does not
  // come up again when the cooked one serves.
  bool cacheUnfit = false;
  if (!data && !cacheDir_.empty()) {
    data = ReadStored(cacheDir_, r.layoutHash, "cache", cacheUnfit);
    if (data) r.source = NavBakeSource::DiskCache;
  }
  if (!data && !shippedDir_.empty()) {
    bool unfit = false;
    data = ReadStored(shippedDir_, r.layoutHash, "shipped bake", unfit);
    if (data) {
      r.source = NavBakeSource::Shipped;
      if (cacheUnfit) {
        std::error_code ec;
        std::filesystem::remove(NavCacheFilePath(cacheDir_, r.layoutHash), ec);
      }
    }
  }
  if (data && r.source != NavBakeSource::MemoryCache) StoreInMemoryCache(r.layoutHash, data);
  if (!data && !shippedDir_.empty() && !std::filesystem::exists(NavCacheFilePath(shippedDir_, r.layoutHash)))
    // Cooked data that lacks this layout is stale (the city changed since it was cooked): worth a
    // line, since every first start now bakes.
    Log::Info("NavMesh: no shipped bake for this layout (" + NavCacheFilePath(shippedDir_, r.layoutHash).string() +
              "); baking");
  if (!data) {
    data = BuildNavData(g, settings);
    if (data) {
      r.source = NavBakeSource::Baked;
      StoreInMemoryCache(r.layoutHash, data);
      if (!cacheDir_.empty() && !WriteNavCacheFile(cacheDir_, r.layoutHash, *data))
        Log::Error("NavMesh cache: could not write " + NavCacheFilePath(cacheDir_, r.layoutHash).string());
    }
  }
  if (!data) {
    Clear();
    r.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Log::Error("NavMesh bake found no walkable surface (" + std::to_string(r.triangles) + " triangles)");
    lastBake_ = r;
    return r;
  }
  InstallBaked(data);
  r.ok = impl_->nav != nullptr;
  r.polygons = data->polygons;
  r.tiles = static_cast<int>(data->tiles.size());
  r.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!r.ok) r.source = NavBakeSource::None;
  LogBake(r);
  lastBake_ = r;
  return r;
}

std::shared_ptr<const NavBakedData> NavigationWorld::ReadStored(const std::filesystem::path& folder, uint64_t hash,
                                                                const char* what, bool& unfit) const {
  const auto path = NavCacheFilePath(folder, hash);
  NavFileRead read = ReadNavBakeFile(path, hash);
  unfit = !read.data && !read.missing;
  if (unfit) Log::Warning("NavMesh " + std::string(what) + " " + path.string() + " not used: " + read.problem);
  if (!read.data) return nullptr;
  return std::make_shared<NavBakedData>(std::move(*read.data));
}

void NavigationWorld::LogBake(const NavBakeResult& r) const {
  char line[160];
  const char* from = r.source == NavBakeSource::MemoryCache ? ", from the memory cache"
                     : r.source == NavBakeSource::DiskCache ? ", from the disk cache"
                     : r.source == NavBakeSource::Shipped   ? ", from the shipped bake"
                                                            : "";
  std::snprintf(line, sizeof line, "NavMesh baked in %.0f ms (%d triangles, %d polygons%s)", r.milliseconds,
                r.triangles, r.polygons, from);
  if (r.ok)
    Log::Info(line);
  else
    Log::Error("NavMesh could not be built from its baked tiles");
}

void NavigationWorld::InstallBaked(std::shared_ptr<const NavBakedData> data) {
  for (NavMeshAgent* a : agents_) a->slot_ = -1;  // the old crowd goes with the old surface
  impl_->Free();
  ++placementEpoch_;

  dtNavMesh* nav = dtAllocNavMesh();
  dtNavMeshParams params{};
  std::memcpy(params.orig, data->origin.data(), sizeof params.orig);
  params.tileWidth = data->tileWidth;
  params.tileHeight = data->tileHeight;
  params.maxTiles = data->maxTiles;
  params.maxPolys = data->maxPolys;
  if (!nav || dtStatusFailed(nav->init(&params))) {
    dtFreeNavMesh(nav);
    return;
  }
  for (const auto& tile : data->tiles) {
    // Detour keeps and frees its own copy, so the cached bytes stay untouched for the next load.
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    std::memcpy(copy, tile.data(), tile.size());
    if (dtStatusFailed(nav->addTile(copy, static_cast<int>(tile.size()), DT_TILE_FREE_DATA, 0, nullptr))) dtFree(copy);
  }
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  if (!query || dtStatusFailed(query->init(nav, kQueryNodes))) {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(nav);
    return;
  }
  impl_->nav = nav;
  impl_->query = query;
  impl_->data = std::move(data);
  RebuildCrowd();
}

void NavigationWorld::RebuildCrowd() {
  for (NavMeshAgent* a : agents_) a->slot_ = -1;
  impl_->FreeCrowd();
  if (!impl_->nav) return;
  impl_->crowd = dtAllocCrowd();
  if (!impl_->crowd || !impl_->crowd->init(maxAgents_, maxAgentRadius_, impl_->nav)) {
    Log::Error("NavMesh crowd could not start");
    impl_->FreeCrowd();
    return;
  }
  ConfigureAvoidance(*impl_->crowd);
  impl_->warnedFull = false;
  for (NavMeshAgent* a : agents_) {
    a->placementVersion_ = ~0ull;
    TryPlace(*a);
  }
}

void NavigationWorld::ClearMemoryCache() { ClearNavMemoryCache(); }

void NavigationWorld::Clear() {
  for (NavMeshAgent* a : agents_) {
    a->slot_ = -1;
    a->velocity_ = Vec3(0.0f);
  }
  impl_->Free();
  ++placementEpoch_;
}

bool NavigationWorld::hasNavMesh() const { return impl_->nav != nullptr; }

void NavigationWorld::OnSceneLoaded(int) { Clear(); }

// ---------------------------------------------------------------- queries

bool NavigationWorld::CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) const {
  return FindPath(from, to, path, false);
}

bool NavigationWorld::CalculateVehiclePath(const Vec3& from, const Vec3& to, NavMeshPath& path) const {
  return FindPath(from, to, path, true);
}

bool NavigationWorld::CloseToVehicles(const Vec3& point) {
  Vec3 onSurface;
  const dtPolyRef ref = impl_->Nearest(point, Vec3(1.0f, 2.0f, 1.0f), onSurface);
  unsigned short flags = 0;
  if (!ref || dtStatusFailed(impl_->nav->getPolyFlags(ref, &flags))) return false;
  impl_->ForgetNearest();  // the walkers' filter passes the flag, but no answer outlives a change
  return dtStatusSucceed(impl_->nav->setPolyFlags(ref, flags | kClosedToVehicles));
}

bool NavigationWorld::FindPath(const Vec3& from, const Vec3& to, NavMeshPath& path, bool vehicle) const {
  path.ClearCorners();
  const dtQueryFilter& filter = vehicle ? impl_->vehicleFilter : impl_->filter;
  Vec3 start, end;
  const dtPolyRef startRef = impl_->Nearest(from, queryExtents, start);
  const dtPolyRef endRef = impl_->Nearest(to, queryExtents, end);
  if (!startRef || !endRef) return false;

  dtPolyRef polys[kMaxPathPolys];
  int npolys = 0;
  const dtStatus st =
      impl_->query->findPath(startRef, endRef, V(start), V(end), &filter, polys, &npolys, kMaxPathPolys);
  if (dtStatusFailed(st) || npolys == 0) return false;
  // Detour flags a path that stops short of the end; the last polygon tells the same story.
  const bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[npolys - 1] != endRef;
  if (partial) {
    float closest[3];
    if (dtStatusSucceed(impl_->query->closestPointOnPoly(polys[npolys - 1], V(end), closest, nullptr)))
      end = ToVec(closest);
  }
  float straight[kMaxPathPolys * 3];
  int nstraight = 0;
  if (dtStatusFailed(impl_->query->findStraightPath(V(start), V(end), polys, npolys, straight, nullptr, nullptr,
                                                    &nstraight, kMaxPathPolys)))
    return false;
  path.corners.reserve(static_cast<size_t>(nstraight));
  for (int i = 0; i < nstraight; ++i) path.corners.push_back(ToVec(&straight[i * 3]));
  path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
  return true;
}

std::optional<Vec3> NavigationWorld::SamplePosition(const Vec3& point, float maxDistance) const {
  if (maxDistance <= 0.0f) return std::nullopt;
  Vec3 found;
  if (!impl_->Nearest(point, Vec3(maxDistance), found)) return std::nullopt;
  if (glm::distance(found, point) > maxDistance) return std::nullopt;
  return found;
}

bool NavigationWorld::Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit) const {
  hit = NavMeshHit{};
  Vec3 start;
  const dtPolyRef startRef = impl_->Nearest(from, placementExtents, start);
  if (!startRef) {
    // Off the surface counts as blocked at once.
    hit.hit = true;
    hit.position = from;
    return true;
  }
  float t = 0.0f, normal[3] = {0, 0, 0};
  dtPolyRef polys[kMaxPathPolys];
  int npolys = 0;
  if (dtStatusFailed(
          impl_->query->raycast(startRef, V(start), V(to), &impl_->filter, &t, normal, polys, &npolys, kMaxPathPolys)))
    return false;
  if (t == std::numeric_limits<float>::max()) {
    hit.position = to;
  } else {
    hit.hit = true;
    hit.position = start + (to - start) * t;
    hit.normal = ToVec(normal);
  }
  if (npolys > 0) {
    float h = 0.0f;
    if (dtStatusSucceed(impl_->query->getPolyHeight(polys[npolys - 1], V(hit.position), &h))) hit.position.y = h;
  }
  hit.distance = glm::distance(start, hit.position);
  return hit.hit;
}

bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) {
  path.ClearCorners();
  Engine* e = Engine::TryGet();
  auto* w = e ? e->FindSystem<NavigationWorld>() : nullptr;
  return w && w->CalculatePath(from, to, path);
}
bool NavMesh::CalculateVehiclePath(const Vec3& from, const Vec3& to, NavMeshPath& path) {
  path.ClearCorners();
  Engine* e = Engine::TryGet();
  auto* w = e ? e->FindSystem<NavigationWorld>() : nullptr;
  return w && w->CalculateVehiclePath(from, to, path);
}
bool NavMesh::CloseToVehicles(const Vec3& point) {
  Engine* e = Engine::TryGet();
  auto* w = e ? e->FindSystem<NavigationWorld>() : nullptr;
  return w && w->CloseToVehicles(point);
}
std::optional<Vec3> NavMesh::SamplePosition(const Vec3& point, float maxDistance) {
  Engine* e = Engine::TryGet();
  auto* w = e ? e->FindSystem<NavigationWorld>() : nullptr;
  return w ? w->SamplePosition(point, maxDistance) : std::nullopt;
}
bool NavMesh::Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit) {
  Engine* e = Engine::TryGet();
  auto* w = e ? e->FindSystem<NavigationWorld>() : nullptr;
  if (!w) {
    hit = NavMeshHit{true, from, Vec3(0.0f), 0.0f};
    return true;
  }
  return w->Raycast(from, to, hit);
}

// ---------------------------------------------------------------- crowd

void NavigationWorld::SetMaxAgents(int maxAgents) {
  maxAgents_ = std::max(1, maxAgents);
  RebuildCrowd();
}

void NavigationWorld::SetMaxAgentRadius(float radius) {
  maxAgentRadius_ = std::max(0.1f, radius);
  RebuildCrowd();
}

int NavigationWorld::activeAgentCount() const {
  if (!impl_->crowd) return 0;
  int n = 0;
  for (int i = 0, count = impl_->crowd->getAgentCount(); i < count; ++i)
    if (impl_->crowd->getAgent(i)->active) ++n;
  return n;
}

void NavigationWorld::Register(NavMeshAgent* agent) {
  agent->world_ = this;
  agent->placementVersion_ = ~0ull;
  agents_.push_back(agent);
  TryPlace(*agent);
}

void NavigationWorld::Unregister(NavMeshAgent* agent) {
  DropRequest(*agent);
  ReleaseSlot(*agent);
  agent->hasDestination_ = false;
  agent->arrived_ = false;
  agent->pathStatus_ = NavMeshPathStatus::Invalid;
  auto it = std::find(agents_.begin(), agents_.end(), agent);
  if (it != agents_.end()) {
    *it = agents_.back();
    agents_.pop_back();
  }
  agent->world_ = nullptr;
}

void NavigationWorld::ReleaseSlot(NavMeshAgent& agent) {
  if (agent.slot_ >= 0 && impl_->crowd) {
    impl_->crowd->removeAgent(agent.slot_);
    if (impl_->warnedFull) ++placementEpoch_;  // someone may be waiting for this slot
  }
  agent.slot_ = -1;
  agent.velocity_ = Vec3(0.0f);
}

NavAvoidance NavigationWorld::AvoidanceFor(const NavMeshAgent& a, const Vec3& at) const {
  if (a.avoidance == NavAvoidance::None) return NavAvoidance::None;
  NavAvoidance q = avoidance_.quality;
  if (stepFocus_ && avoidance_.farQuality < q) {
    const Vec3 d = at - *stepFocus_;
    if (glm::dot(d, d) > avoidance_.farDistance * avoidance_.farDistance) q = avoidance_.farQuality;
  }
  return q;
}

int NavigationWorld::StrideAt(float distanceToFocus) const {
  if (distanceToFocus > stepRate_.veryFarDistance) return std::max(1, stepRate_.veryFarStride);
  if (distanceToFocus > stepRate_.farDistance) return std::max(1, stepRate_.farStride);
  return 1;
}

int NavigationWorld::StrideFor(const Vec3& at) const {
  if (!stepFocus_) return 1;
  return StrideAt(glm::distance(at, *stepFocus_));
}

bool NavigationWorld::StepDue(int slot, uint64_t step, int stride) {
  if (stride <= 1) return true;
  return (static_cast<uint64_t>(std::max(0, slot)) + step) % static_cast<uint64_t>(stride) == 0;
}

NavAvoidance NavigationWorld::AgentAvoidance(const NavMeshAgent& agent) const {
  if (!impl_->crowd || agent.slot_ < 0 || agent.world_ != this) return NavAvoidance::None;
  return agent.steeringAvoidance_;
}

static dtCrowdAgentParams ParamsFor(NavMeshAgent& a, float maxSpeed, NavAvoidance avoidance) {
  dtCrowdAgentParams p{};
  p.radius = std::max(0.01f, a.radius);
  p.height = std::max(0.01f, a.height);
  p.maxAcceleration = std::max(0.0f, a.acceleration);
  p.maxSpeed = std::max(0.0f, maxSpeed);
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
  if (avoidance != NavAvoidance::None) {
    p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(avoidance) - 1);
  }
  p.queryFilterType = 0;
  p.userData = &a;
  return p;
}

bool NavigationWorld::PlaceAgent(NavMeshAgent& agent, const Vec3& surfacePoint) {
  agent.remainingStep_ = ~0ull;
  if (!impl_->crowd) return false;
  Vec3 onSurface;
  if (!impl_->Nearest(surfacePoint, placementExtents, onSurface)) return false;
  agent.steeringAvoidance_ = AvoidanceFor(agent, agent.transform().position());
  const dtCrowdAgentParams params = ParamsFor(agent, agent.speed, agent.steeringAvoidance_);
  const int slot = impl_->crowd->addAgent(V(onSurface), &params);
  if (slot < 0) {
    if (!impl_->warnedFull)
      Log::Error("NavMesh crowd is full (" + std::to_string(maxAgents_) + " agents); " + agent.gameObject().Path() +
                 " stays off the surface");
    impl_->warnedFull = true;
    return false;
  }
  agent.slot_ = slot;
  agent.surfacePosition_ = onSurface;
  agent.velocity_ = Vec3(0.0f);
  agent.timeScale_ = 1.0f;
  agent.missedTime_ = 0.0f;
  agent.lastWritten_ = agent.transform().position();
  return true;
}

void NavigationWorld::TryPlace(NavMeshAgent& agent) {
  if (agent.slot_ >= 0 || !impl_->crowd) return;
  const Vec3 foot = agent.transform().position() - Vec3(0.0f, agent.baseOffset, 0.0f);
  // Nothing changed since the last failed try: do not search again every frame.
  if (agent.placementVersion_ == placementEpoch_ && foot == agent.lastPlacementTry_) return;
  agent.placementVersion_ = placementEpoch_;
  agent.lastPlacementTry_ = foot;
  if (PlaceAgent(agent, foot) && agent.hasDestination_) RequestTarget(agent);
}

bool NavigationWorld::RequestTarget(NavMeshAgent& agent) {
  Vec3 target;
  const dtPolyRef ref = impl_->Nearest(agent.destination_, queryExtents, target);
  if (agent.slot_ < 0) return false;
  // No surface under the destination any more (a new bake): a waiting request for it, whose
  // polygon belonged to the old surface, goes too.
  if (!ref) {
    DropRequest(agent);
    return false;
  }
  QueueRequest(agent, ref, target);
  return true;
}

void NavigationWorld::QueueRequest(NavMeshAgent& agent, uint64_t ref, const Vec3& onSurface) {
  agent.destination_ = onSurface;
  agent.requestRef_ = ref;
  agent.hasDestination_ = true;
  agent.pathStatus_ = NavMeshPathStatus::Invalid;
  agent.remainingStep_ = ~0ull;
  if (agent.requestQueued_) return;  // the newer end keeps the agent's place in line
  agent.requestQueued_ = true;
  pathQueue_.push_back(&agent);
}

void NavigationWorld::DropRequest(NavMeshAgent& agent) {
  if (!agent.requestQueued_) return;
  agent.requestQueued_ = false;
  pathQueue_.erase(std::find(pathQueue_.begin(), pathQueue_.end(), &agent));
}

bool NavigationWorld::SlideTarget(NavMeshAgent& agent, const Vec3& onSurface) {
  dtCrowdAgent* ag = impl_->crowd->getEditableAgent(agent.slot_);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->partial ||
      dtVdist2DSqr(V(onSurface), ag->targetPos) >= kSlideDistance * kSlideDistance ||
      StepDue(agent.slot_, stepCount_, kReplanStride))
    return false;
  const bool moved = ag->corridor.moveTargetPosition(V(onSurface), impl_->query, &impl_->filter);
  // Even a slide stopped short by an edge moved the corridor's end: the crowd heads for that until
  // the search asked for instead lands.
  dtVcopy(ag->targetPos, ag->corridor.getTarget());
  ag->targetRef = ag->corridor.getLastPoly();
  agent.remainingStep_ = ~0ull;
  return moved && dtVdist(ag->corridor.getTarget(), V(onSurface)) < kArriveEpsilon;
}

void NavigationWorld::ServePathRequests() {
  dtCrowd* crowd = impl_->crowd;
  int budget = pathRequestsPerStep_;
  size_t waiting = 0;
  for (NavMeshAgent* ap : pathQueue_) {
    NavMeshAgent& a = *ap;
    bool served = false;
    if (a.slot_ >= 0) {
      const dtCrowdAgent* ag = crowd->getAgent(a.slot_);
      if (IsPending(ag->targetState) &&
          dtVdist2DSqr(ag->targetPos, V(a.destination_)) < kSlideDistance * kSlideDistance) {
        // The crowd is still planning an end close to this one: asking again would throw that
        // search away (a chaser whose long path needs a few steps would never get one); the end
        // slides once the path lands.
      } else if (SlideTarget(a, a.destination_)) {
        served = true;
      } else if (budget > 0) {
        --budget;
        served = true;
        if (!crowd->requestMoveTarget(a.slot_, static_cast<dtPolyRef>(a.requestRef_), V(a.destination_)))
          a.pathStatus_ = NavMeshPathStatus::Invalid;
        a.remainingStep_ = ~0ull;
      }
    }
    // An agent off the surface keeps its place; placing it again brings its request up to date.
    if (served)
      a.requestQueued_ = false;
    else
      pathQueue_[waiting++] = &a;
  }
  pathQueue_.resize(waiting);
}

bool NavigationWorld::AgentSetDestination(NavMeshAgent& agent, const Vec3& target) {
  if (agent.slot_ < 0) return false;
  Vec3 onSurface;
  const dtPolyRef ref = impl_->Nearest(target, queryExtents, onSurface);
  if (!ref) return false;
  const dtCrowdAgent* ag = impl_->crowd->getAgent(agent.slot_);
  // Asking again for the same point (a chaser every frame) keeps the path already planned, or the
  // request already waiting.
  if (agent.hasDestination_ && glm::distance(onSurface, agent.destination_) < 1e-3f &&
      (agent.requestQueued_ || (ag->targetState != DT_CROWDAGENT_TARGET_FAILED && ag->targetRef == ref)))
    return true;
  // A point a little way on from a complete path's end is reached by moving that end along the
  // surface; the crowd then walks the longer corridor. Planning anew costs a search per agent, and
  // a crowd chasing a running player would plan every agent's path every step.
  if (agent.hasDestination_ && !agent.requestQueued_ && SlideTarget(agent, onSurface)) {
    agent.destination_ = onSurface;
    return true;
  }
  QueueRequest(agent, ref, onSurface);
  return true;
}

bool NavigationWorld::AgentWarp(NavMeshAgent& agent, const Vec3& position) {
  DropRequest(agent);
  ReleaseSlot(agent);
  agent.hasDestination_ = false;
  agent.arrived_ = false;
  agent.pathStatus_ = NavMeshPathStatus::Invalid;
  agent.placementVersion_ = placementEpoch_;
  agent.lastPlacementTry_ = position;
  if (!PlaceAgent(agent, position)) return false;
  if (agent.updatePosition) {
    const Vec3 p = agent.surfacePosition_ + Vec3(0.0f, agent.baseOffset, 0.0f);
    agent.transform().SetPosition(p);
    agent.lastWritten_ = p;
  }
  return true;
}

void NavigationWorld::AgentResetPath(NavMeshAgent& agent) {
  DropRequest(agent);
  if (agent.slot_ >= 0) impl_->crowd->resetMoveTarget(agent.slot_);
  agent.hasDestination_ = false;
  agent.arrived_ = false;
  agent.pathStatus_ = NavMeshPathStatus::Invalid;
}

bool NavigationWorld::AgentPathPending(const NavMeshAgent& agent) const {
  if (agent.slot_ < 0 || !agent.hasDestination_) return false;
  return agent.requestQueued_ || IsPending(impl_->crowd->getAgent(agent.slot_)->targetState);
}

float NavigationWorld::AgentRemainingDistance(const NavMeshAgent& agent) const {
  constexpr float kUnknown = std::numeric_limits<float>::infinity();
  if (!agent.hasDestination_) return 0.0f;
  if (agent.slot_ < 0 || agent.requestQueued_) return kUnknown;
  dtCrowdAgent* ag = impl_->crowd->getEditableAgent(agent.slot_);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return kUnknown;
  bool exact = false;
  const float nearby = CornerDistance(*ag, exact);
  if (exact) return nearby;
  if (agent.remainingStep_ == stepCount_) return agent.remainingCache_;
  // The crowd looks only a few corners ahead; walk the whole corridor for the true length.
  float verts[kMaxRemainingCorners * 3];
  unsigned char flags[kMaxRemainingCorners];
  dtPolyRef polys[kMaxRemainingCorners];
  const int n = ag->corridor.findCorners(verts, flags, polys, kMaxRemainingCorners, impl_->query, &impl_->filter);
  float total = 0.0f;
  const float* prev = ag->npos;
  for (int i = 0; i < n; ++i) {
    total += dtVdist(prev, &verts[i * 3]);
    prev = &verts[i * 3];
  }
  agent.remainingCache_ = std::max(total, nearby);
  agent.remainingStep_ = stepCount_;
  return agent.remainingCache_;
}

void NavigationWorld::Step(float dt) {
  dtCrowd* crowd = impl_->crowd;
  if (!crowd) return;
  stepFocus_ = focus_ ? focus_() : std::nullopt;
  ServePathRequests();

  // Read every agent: placement, moves made from outside, and this frame's speed limit.
  for (size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent& a = *agents_[i];
    if (a.slot_ < 0) TryPlace(a);
    if (a.slot_ < 0) continue;
    const Vec3 at = a.transform().position();  // read once: placing does not move the object
    if (a.updatePosition) {
      const Vec2 moved(at.x - a.lastWritten_.x, at.z - a.lastWritten_.z);
      if (glm::dot(moved, moved) > 1e-6f) {
        // Someone placed the object elsewhere: the agent follows it there and keeps its goal.
        ReleaseSlot(a);
        a.placementVersion_ = ~0ull;
        TryPlace(a);
        if (a.slot_ < 0) continue;
      }
    }
    const dtCrowdAgent* ag = crowd->getAgent(a.slot_);
    float maxSpeed = a.speed;
    if (a.hasDestination_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
      bool exact = false;
      const float remaining = CornerDistance(*ag, exact);
      const float stop = std::max(0.0f, a.stoppingDistance);
      // Held once inside the stopping distance, released only when clearly outside it again, so
      // an agent nudged by its neighbours does not hunt back and forth.
      const float release = stop + std::max(0.25f, a.radius * 0.5f);
      if (exact && remaining <= stop + kArriveEpsilon)
        a.arrived_ = true;
      else if (a.arrived_ && (!exact || remaining > release))
        a.arrived_ = false;
      if (a.arrived_)
        maxSpeed = 0.0f;
      else if (a.autoBraking && exact && a.acceleration > 0.0f)
        maxSpeed = std::min(maxSpeed, std::sqrt(2.0f * a.acceleration * std::max(0.0f, remaining - stop)));
    }
    if (a.isStopped) maxSpeed = 0.0f;
    // A far agent moves on some steps only, each time by the time since its last one; one that
    // waits for a path always takes the step, so that the crowd hands it the path.
    a.movedThisStep_ = dt <= 0.0f || IsPending(ag->targetState) || StepDue(a.slot_, stepCount_, StrideFor(at));
    if (a.movedThisStep_) {
      const float scale = dt > 0.0f ? std::min(kMaxTimeScale, (a.missedTime_ + dt) / dt) : 1.0f;
      a.missedTime_ = 0.0f;
      if (scale != a.timeScale_) {
        dtCrowdAgent* held = crowd->getEditableAgent(a.slot_);
        dtVscale(held->vel, held->vel, scale / a.timeScale_);
        a.timeScale_ = scale;
      }
    } else {
      a.missedTime_ += dt;
      restingSlots_.push_back(a.slot_);
    }
    // Over one step of dt the crowd then moves it as far as it would go in timeScale steps.
    // One held still (at its stopping distance, or stopped) skips the velocity sampling: with no
    // speed to spend, every sample is standing still, which is what it gets without. The others
    // still steer round it.
    a.steeringAvoidance_ = AvoidanceFor(a, at);
    dtCrowdAgentParams params =
        ParamsFor(a, maxSpeed * a.timeScale_, maxSpeed > 0.0f ? a.steeringAvoidance_ : NavAvoidance::None);
    if (!StepDue(a.slot_, stepCount_, kShortcutStride))
      params.updateFlags = static_cast<unsigned char>(params.updateFlags & ~DT_CROWD_OPTIMIZE_VIS);
    params.maxAcceleration *= a.timeScale_ * a.timeScale_;
    crowd->updateAgentParameters(a.slot_, &params);
  }

  // The agents sitting this step out leave the crowd for its length: they neither plan nor move,
  // and nobody steers round them (they are far from everyone who is watched).
  for (int slot : restingSlots_) crowd->getEditableAgent(slot)->active = false;
  if (dt > 0.0f) crowd->update(dt, nullptr);
  for (int slot : restingSlots_) crowd->getEditableAgent(slot)->active = true;
  restingSlots_.clear();
  ++stepCount_;

  // Write the results back to the objects.
  for (NavMeshAgent* ap : agents_) {
    NavMeshAgent& a = *ap;
    if (a.slot_ < 0 || !a.movedThisStep_) continue;
    const dtCrowdAgent* ag = crowd->getAgent(a.slot_);
    a.surfacePosition_ = ToVec(ag->npos);
    a.velocity_ = ToVec(ag->vel) / a.timeScale_;
    if (a.hasDestination_ && !a.requestQueued_) {
      if (ag->targetState == DT_CROWDAGENT_TARGET_VALID)
        a.pathStatus_ = ag->partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
      else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED)
        a.pathStatus_ = NavMeshPathStatus::Invalid;
    }
    Transform& t = a.transform();
    if (a.updatePosition) {
      const Vec3 p = a.surfacePosition_ + Vec3(0.0f, a.baseOffset, 0.0f);
      t.SetPosition(p);
      a.lastWritten_ = t.position();
    }
    if (a.updateRotation && dt > 0.0f) {
      const Vec3 flat(a.velocity_.x, 0.0f, a.velocity_.z);
      if (glm::dot(flat, flat) > 1e-4f)
        t.SetRotation(
            RotateTowards(t.rotation(), LookRotation(glm::normalize(flat), kUp), a.angularSpeed * dt * a.timeScale_));
    }
  }
}

}  // namespace mech
