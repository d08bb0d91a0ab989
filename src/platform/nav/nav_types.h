#pragma once
// Plain values shared by the navigation classes: bake settings, the outcome of a bake, paths and
// ray hits. No Recast or Detour type appears here.
#include <cstdint>
#include <vector>

#include "platform/core/binding.h"
#include "platform/core/math.h"

namespace mech {

// How the walkable surface is voxelised. Lengths in world units, angles in degrees. Every field
// takes part in the layout hash, so changing one re-bakes instead of reusing a cached surface.
struct NavBakeSettings {
  float agentRadius = 0.5f;     // walkable area is shrunk by this much from walls and edges
  float agentHeight = 2.0f;     // minimum free height above a walkable cell
  float agentMaxClimb = 0.4f;   // steps up to this height connect; higher ledges separate islands
  float agentMaxSlope = 45.0f;  // steeper triangles are never walkable
  float cellSize = 0.3f;        // horizontal voxel size
  float cellHeight = 0.2f;      // vertical voxel size
  int tileSize = 128;           // cells per tile side; tiles bake in parallel
  float minRegionSize = 4.0f;   // regions smaller than this many cells a side are dropped
  float mergeRegionSize = 20.0f;
  float maxEdgeLength = 12.0f;
  float maxSimplificationError = 1.3f;  // in cells
  float detailSampleDistance = 6.0f;    // in cells
  float detailSampleMaxError = 1.0f;    // in cell heights
};

enum class NavBakeSource { None, Baked, MemoryCache, DiskCache, Shipped };

// Quality of local avoidance between agents; higher samples more velocities and costs more.
enum class NavAvoidance { None, Low, Medium, Good, High };

// How thoroughly the crowd's agents steer round one another. Agents within farDistance of the
// focus (where the player looks from) avoid at `quality`; those further away at farQuality when
// that is the cheaper of the two, since nobody sees their footwork from there.
struct CrowdAvoidance {
  NavAvoidance quality = NavAvoidance::Medium;
  NavAvoidance farQuality = NavAvoidance::Low;
  float farDistance = 40.0f;
  bool operator==(const CrowdAvoidance&) const = default;
};

// How often the crowd moves the agents far from the focus. Each crowd step walks every agent's
// corridor for its next corners, and nobody sees a distant soldier's footwork: those beyond
// farDistance move every farStride-th step, those beyond veryFarDistance every veryFarStride-th,
// each time by the whole time they sat out. Which steps an agent takes goes by its crowd slot,
// so the far agents are spread evenly over the steps and a run repeats exactly.
struct CrowdStepRate {
  float farDistance = 40.0f;
  int farStride = 2;
  float veryFarDistance = 120.0f;
  int veryFarStride = 4;
  bool operator==(const CrowdStepRate&) const = default;
};

struct NavBakeResult {
  bool ok = false;
  NavBakeSource source = NavBakeSource::None;
  double milliseconds = 0.0;
  int triangles = 0;  // input triangles gathered from the sources
  int polygons = 0;   // polygons of the resulting surface
  int tiles = 0;
  uint64_t layoutHash = 0;
};

enum class NavMeshPathStatus { Complete, Partial, Invalid };

// A path answered by a path test: the straight-line corners from start to end. A Partial path
// ends at the reachable point closest to the requested end.
struct NavMeshPath {
  NavMeshPathStatus status = NavMeshPathStatus::Invalid;
  std::vector<Vec3> corners;
  void ClearCorners() {
    corners.clear();
    status = NavMeshPathStatus::Invalid;
  }
  float Length() const;
};

struct NavMeshHit {
  bool hit = false;    // the ray met an edge of the surface before its end
  Vec3 position{0};    // where it stopped (the end point when nothing was hit)
  Vec3 normal{0};      // the edge's normal in the horizontal plane, zero when nothing was hit
  float distance = 0;  // from the start to position
};

}  // namespace mech

MECH_ENUM_NAMES(mech::NavBakeSource, "None", "Baked", "MemoryCache", "DiskCache", "Shipped")
MECH_ENUM_NAMES(mech::NavMeshPathStatus, "Complete", "Partial", "Invalid")
MECH_ENUM_NAMES(mech::NavAvoidance, "None", "Low", "Medium", "Good", "High")
