/*
 * Turns corners plus a rough outward direction into consistently wound triangles, either flat with
 * a computed normal or smooth with the corners' own.
 */
#include "content/art/mesh_builder.h"

namespace mech::content::art {

void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, const Vec3& outward) {
  Vec3 n = glm::cross(b - a, c - a);
  // Only the sign counts, so outward need not be unit length. Swapping two corners reverses the
  // winding, and n is negated to match.
  if (glm::dot(n, outward) < 0.0f) {
    std::swap(b, c);
    n = -n;
  }
  float len = glm::length(n);
  if (len < 1e-12f) return;  // degenerate: the tip of a cone, a zero-size side
  n /= len;
  uint32_t i = mesh_->AddVertex(a, n), j = mesh_->AddVertex(b, n), k = mesh_->AddVertex(c, n);
  mesh_->AddTriangle(i, j, k);
}

void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec3& outward) {
  Triangle(a, b, c, outward);
  Triangle(a, c, d, outward);
}

uint32_t MeshBuilder::Vertex(const Vec3& p, const Vec3& normal, const Vec2& uv) {
  return mesh_->AddVertex(p, normal, uv);
}

void MeshBuilder::SmoothTriangle(uint32_t a, uint32_t b, uint32_t c, const Vec3& outward) {
  const auto& pos = mesh_->positions;
  Vec3 n = glm::cross(pos[b] - pos[a], pos[c] - pos[a]);
  if (glm::length(n) < 1e-12f) return;
  // Only the indices swap; the stored vertex normals stay as given.
  if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
  mesh_->AddTriangle(a, b, c);
}

// Hands out the builder's own mesh, so faces added later would leave its bounds stale.
MeshPtr MeshBuilder::Finish() {
  mesh_->RecalculateBounds();
  return mesh_;
}

}  // namespace mech::content::art
