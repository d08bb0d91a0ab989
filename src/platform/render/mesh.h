#pragma once
// Geometry shared by any number of renderers. Triangles are wound so that cross(b - a, c - a)
// points out of the surface; seen from the front they run clockwise on screen, because the world
// is left-handed (Y up, +Z forward, +X right).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace mech {

struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};  // half the size
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  bool Contains(const Vec3& p) const;
  // Grows to take in the point, or starts from it when `empty`.
  void Encapsulate(const Vec3& p);
  bool empty = true;
};

// A range of the index list drawn with one material slot.
struct SubMesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class Mesh {
 public:
  explicit Mesh(std::string name = "Mesh");

  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec4> colors;  // optional; empty means white
  std::vector<Vec2> uvs;     // optional; empty means zero
  std::vector<uint32_t> indices;
  std::vector<SubMesh> subMeshes;  // empty means one sub-mesh over every index

  size_t vertexCount() const { return positions.size(); }
  size_t triangleCount() const { return indices.size() / 3; }
  int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
  SubMesh GetSubMesh(int i) const;

  // Adds one vertex and returns its index.
  uint32_t AddVertex(const Vec3& position, const Vec3& normal, const Vec2& uv = Vec2(0.0f));
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);

  // Smooth normals from the triangles (area weighted); shared vertices blend their faces.
  void RecalculateNormals();
  void RecalculateBounds();  // also moves the version on, as an edit of the positions does
  const Bounds& bounds() const { return bounds_; }

  // Renderers upload geometry once and again only when the version moves on; call after edits.
  void MarkChanged();
  uint64_t version() const { return version_; }
  // Unique for the life of the process, unlike the address, which a new mesh may reuse.
  uint64_t id() const { return id_; }

 private:
  Bounds bounds_;
  uint64_t version_ = 1;
  uint64_t id_;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace mech
