#include "platform/render/mesh.h"

#include <atomic>

namespace mech {
namespace {
std::atomic<uint64_t> g_nextMeshId{1};
}

bool Bounds::Contains(const Vec3& p) const {
  if (empty) return false;
  Vec3 d = glm::abs(p - center);
  return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

void Bounds::Encapsulate(const Vec3& p) {
  if (empty) {
    center = p;
    extents = Vec3(0.0f);
    empty = false;
    return;
  }
  Vec3 lo = glm::min(min(), p), hi = glm::max(max(), p);
  center = (lo + hi) * 0.5f;
  extents = (hi - lo) * 0.5f;
}

Mesh::Mesh(std::string n) : name(std::move(n)), id_(g_nextMeshId++) {}

SubMesh Mesh::GetSubMesh(int i) const {
  if (subMeshes.empty()) return SubMesh{0, static_cast<uint32_t>(indices.size())};
  return subMeshes.at(static_cast<size_t>(i));
}

uint32_t Mesh::AddVertex(const Vec3& position, const Vec3& normal, const Vec2& uv) {
  positions.push_back(position);
  normals.push_back(normal);
  uvs.push_back(uv);
  return static_cast<uint32_t>(positions.size() - 1);
}

void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
}

void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), Vec3(0.0f));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // Unnormalised cross product: larger faces weigh more at a shared corner.
    Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (auto& n : normals) {
    float len = glm::length(n);
    n = len > 1e-12f ? n / len : kUp;
  }
  MarkChanged();
}

void Mesh::RecalculateBounds() {
  bounds_ = Bounds{};
  for (const auto& p : positions) bounds_.Encapsulate(p);
  if (bounds_.empty) bounds_.empty = false;  // a mesh with no vertices has a point bound at the origin
  MarkChanged();  // what renderers keep of the mesh (its upload, culling's world box) is out of date
}

void Mesh::MarkChanged() { version_++; }

}  // namespace mech
