// Recast over tiles: each tile voxelises the triangles that touch it (plus a border so that tiles
// meet cleanly), builds regions, contours and polygons, and packs them as one Detour tile.
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "platform/core/log.h"
#include "platform/nav/nav_baked_data.h"

namespace mech {

namespace {

// Detour's default query filter skips polygons whose flags are 0, so walkable ones need at least
// this bit.
constexpr unsigned short kWalkFlag = 1;

struct TileGrid {
  float bmin[3];
  float bmax[3];
  int tilesX = 0;
  int tilesZ = 0;
  float tileWorld = 0.0f;
};

// RAII holders for the Recast intermediates of one tile.
struct TileScratch {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  // Runs on every early return of BuildTile. Freeing null does nothing, so a holder must be null
  // whenever it owns nothing.
  ~TileScratch() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

struct TileOutput {
  std::vector<unsigned char> data;
  int polygons = 0;
};

// Takes one tile from triangles to a Detour blob, each stage feeding the next. A failed stage and
// a tile without walkable ground both return empty data, which BuildNavData skips.
TileOutput BuildTile(rcContext& ctx, const NavGeometry& g, const std::vector<unsigned char>& areas,
                     const std::vector<int>& tileTris, const NavBakeSettings& s, const TileGrid& grid, int tx, int tz) {
  TileOutput out;
  if (tileTris.empty()) return out;

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the voxel agent is never smaller or more
  // agile than the real one. With cells of 0.25, height 1.9 becomes 8, climb 0.4 becomes 1 and
  // radius 0.4 becomes 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
  cfg.maxSimplificationError = s.maxSimplificationError;
  cfg.minRegionArea = static_cast<int>(s.minRegionSize * s.minRegionSize);
  cfg.mergeRegionArea = static_cast<int>(s.mergeRegionSize * s.mergeRegionSize);
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = s.tileSize;
  // Erosion eats walkableRadius cells in from the field's edge, so the border must be wider than
  // that to leave the tile itself untouched. Radius 2 gives border 5, and a tileSize of 64 gives a
  // field 74 cells wide.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;

  // With tileWorld 16, cells of 0.25, border 5 and the grid starting at 0, tile 1 covers 16 to 32
  // and its field 14.75 to 33.25.
  cfg.bmin[0] = grid.bmin[0] + tx * grid.tileWorld - cfg.borderSize * cfg.cs;
  cfg.bmin[1] = grid.bmin[1];
  cfg.bmin[2] = grid.bmin[2] + tz * grid.tileWorld - cfg.borderSize * cfg.cs;
  cfg.bmax[0] = grid.bmin[0] + (tx + 1) * grid.tileWorld + cfg.borderSize * cfg.cs;
  cfg.bmax[1] = grid.bmax[1];
  cfg.bmax[2] = grid.bmin[2] + (tz + 1) * grid.tileWorld + cfg.borderSize * cfg.cs;

  TileScratch t;
  t.solid = rcAllocHeightfield();
  if (!t.solid || !rcCreateHeightfield(&ctx, *t.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return out;

  // The tile's triangles, each with its area, rasterised one by one against the shared arrays.
  for (int tri : tileTris) {
    const int* idx = &g.tris[static_cast<size_t>(tri) * 3];
    // Obstacle triangles are rasterised too, with RC_NULL_AREA: they take up space without
    // offering ground.
    if (!rcRasterizeTriangle(&ctx, &g.verts[static_cast<size_t>(idx[0]) * 3], &g.verts[static_cast<size_t>(idx[1]) * 3],
                             &g.verts[static_cast<size_t>(idx[2]) * 3], areas[static_cast<size_t>(tri)], *t.solid,
                             cfg.walkableClimb))
      return out;
  }

  // This filter can make a span walkable again when it is within climb of a walkable one below,
  // while the next two only take walkability away. Run later, it could restore spans they had
  // ruled out.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *t.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *t.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *t.solid);

  t.chf = rcAllocCompactHeightfield();
  if (!t.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *t.solid, *t.chf)) return out;
  rcFreeHeightField(t.solid);
  // Cleared so that the destructor does not free the heightfield a second time.
  t.solid = nullptr;
  // Shrinks the ground by the agent's radius, so the polygons describe where its centre may go. It
  // must precede the distance field, which rcBuildRegions then reads.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *t.chf)) return out;
  if (!rcBuildDistanceField(&ctx, *t.chf)) return out;
  if (!rcBuildRegions(&ctx, *t.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return out;

  t.cset = rcAllocContourSet();
  if (!t.cset || !rcBuildContours(&ctx, *t.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *t.cset)) return out;
  if (t.cset->nconts == 0) return out;

  t.pmesh = rcAllocPolyMesh();
  if (!t.pmesh || !rcBuildPolyMesh(&ctx, *t.cset, cfg.maxVertsPerPoly, *t.pmesh)) return out;
  t.dmesh = rcAllocPolyMeshDetail();
  if (!t.dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *t.pmesh, *t.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *t.dmesh))
    return out;
  // Detour indexes vertices with 16 bits and keeps 0xffff as a reserved value.
  if (t.pmesh->npolys == 0 || t.pmesh->nverts >= 0xffff) return out;

  for (int i = 0; i < t.pmesh->npolys; ++i) {
    if (t.pmesh->areas[i] == RC_WALKABLE_AREA) t.pmesh->flags[i] = kWalkFlag;
  }

  dtNavMeshCreateParams params{};
  params.verts = t.pmesh->verts;
  params.vertCount = t.pmesh->nverts;
  params.polys = t.pmesh->polys;
  params.polyAreas = t.pmesh->areas;
  params.polyFlags = t.pmesh->flags;
  params.polyCount = t.pmesh->npolys;
  params.nvp = t.pmesh->nvp;
  params.detailMeshes = t.dmesh->meshes;
  params.detailVerts = t.dmesh->verts;
  params.detailVertsCount = t.dmesh->nverts;
  params.detailTris = t.dmesh->tris;
  params.detailTriCount = t.dmesh->ntris;
  // These three are in world units, unlike the voxel counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  params.tileX = tx;
  params.tileY = tz;
  params.tileLayer = 0;
  // The contour step has already taken the border off these bounds, so neighbouring tiles share an
  // edge instead of overlapping.
  rcVcopy(params.bmin, t.pmesh->bmin);
  rcVcopy(params.bmax, t.pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return out;
  out.data.assign(data, data + size);
  out.polygons = t.pmesh->npolys;
  // Detour allocated the blob, so Detour's own free must release it once it is copied.
  dtFree(data);
  return out;
}

int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}
int Log2(int v) {
  int r = 0;
  while ((1 << r) < v) ++r;
  return r;
}

}  // namespace

// Sorts the triangles into tiles, bakes the tiles on several threads and collects the results in
// tile order, so the outcome does not depend on which thread finished first.
std::shared_ptr<const NavBakedData> BuildNavData(const NavGeometry& g, const NavBakeSettings& s) {
  const int ntris = g.triangleCount();
  const int nverts = static_cast<int>(g.verts.size() / 3);
  if (ntris == 0 || nverts == 0 || s.cellSize <= 0.0f || s.cellHeight <= 0.0f || s.tileSize < 8) return nullptr;

  TileGrid grid;
  rcCalcBounds(g.verts.data(), nverts, grid.bmin, grid.bmax);
  grid.tileWorld = s.tileSize * s.cellSize;
  grid.tilesX = std::max(1, static_cast<int>(std::ceil((grid.bmax[0] - grid.bmin[0]) / grid.tileWorld)));
  grid.tilesZ = std::max(1, static_cast<int>(std::ceil((grid.bmax[2] - grid.bmin[2]) / grid.tileWorld)));

  // Per-triangle area: walkable when it comes from a walkable source and is flat enough.
  const float walkableCos = std::cos(s.agentMaxSlope / 180.0f * 3.14159265f);
  std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
  for (int i = 0; i < ntris; ++i) {
    if (!g.walkable[static_cast<size_t>(i)]) continue;
    const float* a = &g.verts[static_cast<size_t>(g.tris[i * 3]) * 3];
    const float* b = &g.verts[static_cast<size_t>(g.tris[i * 3 + 1]) * 3];
    const float* c = &g.verts[static_cast<size_t>(g.tris[i * 3 + 2]) * 3];
    float e0[3], e1[3], n[3];
    rcVsub(e0, b, a);
    rcVsub(e1, c, a);
    rcVcross(n, e0, e1);
    const float len = std::sqrt(rcVdot(n, n));
    // n[1] / len is the cosine of the slope: a 30 degree face gives 0.866 and passes a 45 degree
    // limit of 0.707. Winding matters, since a face pointing down gives a negative value.
    // Zero-area triangles stay unwalkable.
    if (len > 0.0f && n[1] / len > walkableCos) areas[static_cast<size_t>(i)] = RC_WALKABLE_AREA;
  }

  // Bucket triangles by the tiles their footprint (widened by the tile border) touches.
  const int border = static_cast<int>(std::ceil(s.agentRadius / s.cellSize)) + 3;
  // The border here must match borderSize in BuildTile; if it were smaller, triangles in a tile's
  // border would be missing and neighbouring tiles would no longer meet.
  const float pad = border * s.cellSize;
  std::vector<std::vector<int>> buckets(static_cast<size_t>(grid.tilesX * grid.tilesZ));
  for (int i = 0; i < ntris; ++i) {
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (int k = 0; k < 3; ++k) {
      const float* v = &g.verts[static_cast<size_t>(g.tris[i * 3 + k]) * 3];
      lo[0] = std::min(lo[0], v[0]);
      hi[0] = std::max(hi[0], v[0]);
      lo[1] = std::min(lo[1], v[2]);
      hi[1] = std::max(hi[1], v[2]);
    }
    auto cell = [&](float w, int axis, int count) {
      // The clamp catches padding that reaches outside the grid and points exactly on its far
      // edge: with three tiles of 16, 48 gives 3 and becomes 2.
      return std::clamp(static_cast<int>(std::floor((w - grid.bmin[axis]) / grid.tileWorld)), 0, count - 1);
    };
    const int x0 = cell(lo[0] - pad, 0, grid.tilesX), x1 = cell(hi[0] + pad, 0, grid.tilesX);
    const int z0 = cell(lo[1] - pad, 2, grid.tilesZ), z1 = cell(hi[1] + pad, 2, grid.tilesZ);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) buckets[static_cast<size_t>(z * grid.tilesX + x)].push_back(i);
  }

  const int tileCount = grid.tilesX * grid.tilesZ;
  std::vector<TileOutput> outputs(static_cast<size_t>(tileCount));
  std::atomic<int> next{0};
  auto worker = [&] {
    rcContext ctx(false);
    for (int i = next++; i < tileCount; i = next++) {
      // The counter hands out each index once and each worker writes only its own slot, so no lock
      // is needed. The index undoes the bucket order z * tilesX + x: with tilesX 3, index 5 is x
      // 2, z 1.
      outputs[static_cast<size_t>(i)] =
          BuildTile(ctx, g, areas, buckets[static_cast<size_t>(i)], s, grid, i % grid.tilesX, i / grid.tilesX);
    }
  };
  // hardware_concurrency may return 0, which becomes 1. The calling thread works too, so one
  // thread fewer is started.
  const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::min(tileCount, 8));
  std::vector<std::thread> pool;
  for (int i = 1; i < threads; ++i) pool.emplace_back(worker);
  worker();
  // Outputs may be read only after every join; the workers also hold references to this function's
  // locals.
  for (auto& t : pool) t.join();

  auto data = std::make_shared<NavBakedData>();
  data->origin = {grid.bmin[0], grid.bmin[1], grid.bmin[2]};
  data->tileWidth = grid.tileWorld;
  data->tileHeight = grid.tileWorld;
  // Poly references hold 22 bits for tile and polygon indices together.
  const int tileBits = std::min(Log2(NextPow2(tileCount)), 14);
  // For 20 tiles NextPow2 gives 32, so 5 bits: 32 tiles and 2^17 polygons per tile. The cap of 14
  // bits leaves 256 polygons for each of 16384 tiles.
  data->maxTiles = 1 << tileBits;
  data->maxPolys = 1 << (22 - tileBits);
  data->triangles = ntris;
  if (tileCount > data->maxTiles) {
    Log::Error("NavMesh bake: the area needs " + std::to_string(tileCount) + " tiles; raise tileSize");
    return nullptr;
  }
  for (auto& t : outputs) {
    if (t.data.empty()) continue;
    data->polygons += t.polygons;
    // Each blob carries its own tile coordinates, so leaving out empty tiles loses no positions.
    data->tiles.push_back(std::move(t.data));
  }
  if (data->tiles.empty()) return nullptr;
  return data;
}

}  // namespace mech
