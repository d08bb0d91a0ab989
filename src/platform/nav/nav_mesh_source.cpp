#include "platform/nav/nav_mesh_source.h"

#include <array>

#include "platform/core/binding_json.h"
#include "platform/core/transform.h"

namespace mech {

namespace {

// Corners of a unit box and its faces as outward-facing triangles.
constexpr std::array<std::array<float, 3>, 8> kCorners{{
    {-0.5f, -0.5f, -0.5f},
    {0.5f, -0.5f, -0.5f},
    {0.5f, -0.5f, 0.5f},
    {-0.5f, -0.5f, 0.5f},
    {-0.5f, 0.5f, -0.5f},
    {0.5f, 0.5f, -0.5f},
    {0.5f, 0.5f, 0.5f},
    {-0.5f, 0.5f, 0.5f},
}};
constexpr std::array<int, 36> kBoxTris{
    4, 7, 6, 4, 6, 5,  // top (+y)
    0, 1, 2, 0, 2, 3,  // bottom (-y)
    3, 2, 6, 3, 6, 7,  // +z
    1, 0, 4, 1, 4, 5,  // -z
    2, 1, 5, 2, 5, 6,  // +x
    0, 3, 7, 0, 7, 4,  // -x
};

}  // namespace

void NavMeshSource::AppendWorldTriangles(std::vector<float>& verts, std::vector<int>& tris) const {
  const Mat4 toWorld = transform().localToWorldMatrix();
  const int base = static_cast<int>(verts.size() / 3);
  auto push = [&](const Vec3& local) {
    Vec3 w = Vec3(toWorld * Vec4(local, 1.0f));
    verts.insert(verts.end(), {w.x, w.y, w.z});
  };
  // A mirrored transform turns the winding inside out; flip it back so up stays up.
  const bool mirrored = glm::determinant(Mat4(toWorld)) < 0.0f;
  auto pushTri = [&](int a, int b, int c) {
    if (mirrored) std::swap(b, c);
    tris.insert(tris.end(), {base + a, base + b, base + c});
  };
  if (shape == NavSourceShape::Box) {
    for (const auto& c : kCorners) push(center + Vec3(c[0], c[1], c[2]) * size);
    for (size_t i = 0; i < kBoxTris.size(); i += 3) pushTri(kBoxTris[i], kBoxTris[i + 1], kBoxTris[i + 2]);
    return;
  }
  const int n = static_cast<int>(vertices.size());
  for (const Vec3& v : vertices) push(v);
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;  // a broken index drops one triangle
    pushTri(a, b, c);
  }
}

void NavMeshSource::Bind(TypeBinder<NavMeshSource>& b) {
  b.Field("shape", &NavMeshSource::shape)
      .Field("area", &NavMeshSource::area)
      .Field("center", &NavMeshSource::center)
      .Field("size", &NavMeshSource::size);
}

}  // namespace mech
