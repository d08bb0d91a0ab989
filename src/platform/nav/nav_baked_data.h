#pragma once
// The input and output of a bake, as plain bytes and numbers: world-space triangles going in,
// Detour tile blobs coming out. This is what the layout cache stores and what a navigation mesh is
// rebuilt from, so a cache hit never runs Recast.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/nav/nav_types.h"

namespace mech {

struct NavGeometry {
  std::vector<float> verts;       // xyz per vertex, world space
  std::vector<int> tris;          // three vertex indices per triangle
  std::vector<uint8_t> walkable;  // per triangle: 1 walkable source, 0 obstacle
  int triangleCount() const { return static_cast<int>(tris.size() / 3); }
};

struct NavBakedData {
  std::array<float, 3> origin{};
  float tileWidth = 0.0f;
  float tileHeight = 0.0f;
  int maxTiles = 0;
  int maxPolys = 0;
  int triangles = 0;
  int polygons = 0;
  std::vector<std::vector<unsigned char>> tiles;  // dtCreateNavMeshData output, one per non-empty tile
};

// Runs Recast over every tile (in parallel) and packs the Detour tiles. Null when nothing walkable
// came out.
std::shared_ptr<const NavBakedData> BuildNavData(const NavGeometry& geometry, const NavBakeSettings& settings);

// A stable 64-bit digest of the geometry and every bake setting, the same in every process.
uint64_t HashLayout(const NavGeometry& geometry, const NavBakeSettings& settings);

// Layouts baked during this run, newest kept when the cache is full.
std::shared_ptr<const NavBakedData> FindInMemoryCache(uint64_t hash);
void StoreInMemoryCache(uint64_t hash, std::shared_ptr<const NavBakedData> data);
void ClearNavMemoryCache();

// One file per layout under a folder, named by the layout's digest: the user's cache, or the bakes
// cooked with the game's data. A file that is there but does not fit (cut short, damaged, another
// layout or format, counts no bake of ours makes) reads as nothing, with the reason.
struct NavFileRead {
  std::optional<NavBakedData> data;
  bool missing = false;  // no file at all: nothing to report
  std::string problem;   // why a file that is there was not used
};
NavFileRead ReadNavBakeFile(const std::filesystem::path& file, uint64_t hash);
bool WriteNavCacheFile(const std::filesystem::path& folder, uint64_t hash, const NavBakedData& data);
std::filesystem::path NavCacheFilePath(const std::filesystem::path& folder, uint64_t hash);

}  // namespace mech
