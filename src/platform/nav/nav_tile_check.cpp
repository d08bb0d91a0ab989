/*
 * Checks a packed Detour tile and returns at the first mismatch, with a phrase the cache reader
 * puts after "holds". The order matters: the header's counts are bounded first, then the section
 * sizes worked out from them must add up to the tile's size, and only then are sections read and
 * their indices compared with the counts. Floats and structs are copied out, since the byte buffer
 * promises no alignment for them.
 */
#include "platform/nav/nav_tile_check.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace mech {

namespace {

// Counts past these cannot come out of a bake of ours: vertex and polygon indices are 16-bit.
constexpr int kMaxCount = 1 << 16;

// Rounds up to a multiple of 4, as Detour pads its sections: 13 becomes 16 and 16 stays 16.
constexpr uint64_t Align4(uint64_t n) { return (n + 3) & ~uint64_t{3}; }

bool Finite(const float* v, int count) {
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

}  // namespace

std::string CheckNavTile(const unsigned char* data, size_t size, int maxPolysPerTile) {
  if (size < sizeof(dtMeshHeader)) return "a tile shorter than its header";
  dtMeshHeader h;
  std::memcpy(&h, data, sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return "a tile of another navigation format";
  const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                        h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
  // With every count between 0 and 65536, the 64-bit size sums below cannot overflow and the
  // copies stay bounded.
  for (int c : counts)
    if (c < 0 || c > kMaxCount) return "a tile count out of range";
  if (h.polyCount > maxPolysPerTile) return "a tile with more polygons than the mesh allows";
  // Detail mesh i belongs to polygon i, so the first bound keeps the polyData lookup below in
  // range. offMeshBase may equal polyCount, as in a tile without off-mesh connections.
  if (h.detailMeshCount > h.polyCount || h.offMeshConCount > h.polyCount || h.offMeshBase < 0 ||
      h.offMeshBase > h.polyCount)
    return "a tile whose parts disagree";
  if (!Finite(h.bmin, 3) || !Finite(h.bmax, 3) || !std::isfinite(h.bvQuantFactor)) return "a tile with broken bounds";

  // The layout Detour assumes when it adds the tile.
  const uint64_t header = Align4(sizeof(dtMeshHeader));
  const uint64_t verts = Align4(sizeof(float) * 3 * uint64_t(h.vertCount));
  const uint64_t polys = Align4(sizeof(dtPoly) * uint64_t(h.polyCount));
  const uint64_t links = Align4(sizeof(dtLink) * uint64_t(h.maxLinkCount));
  const uint64_t details = Align4(sizeof(dtPolyDetail) * uint64_t(h.detailMeshCount));
  const uint64_t detailVerts = Align4(sizeof(float) * 3 * uint64_t(h.detailVertCount));
  const uint64_t detailTris = Align4(4 * uint64_t(h.detailTriCount));
  const uint64_t bvNodes = Align4(sizeof(dtBVNode) * uint64_t(h.bvNodeCount));
  const uint64_t offMesh = Align4(sizeof(dtOffMeshConnection) * uint64_t(h.offMeshConCount));
  // An exact match means that every section offset used below lies inside data.
  if (header + verts + polys + links + details + detailVerts + detailTris + bvNodes + offMesh != size)
    return "a tile whose size does not match its counts";

  const unsigned char* p = data + header;
  std::vector<float> vertData(size_t(h.vertCount) * 3);
  std::memcpy(vertData.data(), p, vertData.size() * sizeof(float));
  if (!Finite(vertData.data(), int(vertData.size()))) return "a tile with broken vertices";
  p += verts;
  std::vector<dtPoly> polyData(size_t(h.polyCount));
  std::memcpy(polyData.data(), p, polyData.size() * sizeof(dtPoly));
  // The links are skipped unread because Detour builds them itself when the tile is added.
  p += polys + links;
  std::vector<dtPolyDetail> detailData(size_t(h.detailMeshCount));
  std::memcpy(detailData.data(), p, detailData.size() * sizeof(dtPolyDetail));
  p += details + detailVerts;
  const unsigned char* triData = p;
  p += detailTris;
  std::vector<dtBVNode> bvData(size_t(h.bvNodeCount));
  std::memcpy(bvData.data(), p, bvData.size() * sizeof(dtBVNode));

  for (const dtPoly& poly : polyData) {
    // An off-mesh connection is stored as a polygon with two corners.
    if (poly.vertCount < 3 && poly.getType() != DT_POLYTYPE_OFFMESH_CONNECTION) return "a polygon with too few corners";
    // Has to precede the loop, which indexes the fixed-size verts and neis arrays up to vertCount.
    if (poly.vertCount > DT_VERTS_PER_POLYGON) return "a polygon with too many corners";
    for (int j = 0; j < poly.vertCount; ++j) {
      if (poly.verts[j] >= h.vertCount) return "a polygon corner outside the tile";
      const unsigned short nei = poly.neis[j];
      // A neighbour is stored as its index plus one, 0 meaning none, so with 10 polygons the value
      // 10 is valid and names polygon 9. With DT_EXT_LINK set it marks a tile border instead.
      if (nei != 0 && !(nei & DT_EXT_LINK) && nei > h.polyCount) return "a polygon neighbour outside the tile";
    }
  }
  for (int i = 0; i < h.detailMeshCount; ++i) {
    const dtPolyDetail& d = detailData[size_t(i)];
    // Added in 64 bits because a 32-bit base of 4294967295 plus 2 would wrap to 1 and pass.
    if (uint64_t(d.vertBase) + d.vertCount > uint64_t(h.detailVertCount) ||
        uint64_t(d.triBase) + d.triCount > uint64_t(h.detailTriCount))
      return "a detail mesh outside the tile";
    // Triangle corners number the polygon's own corners first, then its extra detail vertices: 4
    // and 3 allow 0 to 6.
    const int corners = polyData[size_t(i)].vertCount + d.vertCount;
    // Each triangle takes four bytes, the last holding edge flags, so only three are checked as
    // indices.
    for (unsigned t = 0; t < d.triCount; ++t)
      for (int k = 0; k < 3; ++k)
        if (triData[(size_t(d.triBase) + t) * 4 + size_t(k)] >= corners) return "a detail triangle outside its polygon";
  }
  // A leaf holds a polygon index; a negative value is the number of nodes to skip, at most the
  // whole tree.
  for (const dtBVNode& node : bvData)
    if (node.i >= h.polyCount || node.i < -h.bvNodeCount) return "a bounding-volume node outside the tile";
  return {};
}

}  // namespace mech
