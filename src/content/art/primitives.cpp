/*
 * Generates basic solids as triangle meshes centred on the origin, the round ones around the Y
 * axis. The Make functions compute corner points and pass them to a MeshBuilder with an outward
 * direction, which settles the winding; Finish then sets the bounds. Flat faces get their normal
 * from the builder, smooth ones carry normals computed here. The functions in shapes keep one mesh
 * each, built on the first call and shared by all callers.
 */
#include "content/art/primitives.h"

#include <cmath>

#include "content/art/mesh_builder.h"

namespace mech::content::art {
namespace {
constexpr float kTau = 6.28318530718f;

// Angle 0 lies on +X and a quarter turn on +Z.
Vec3 Ring(float angle, float radius, float y) { return {std::cos(angle) * radius, y, std::sin(angle) * radius}; }
}  // namespace

MeshPtr MakeBox(const Vec3& size) {
  MeshBuilder b("Box");
  Vec3 h = size * 0.5f;
  // Takes corner signs: for size (2, 4, 6), c(1, -1, 1) is (1, -2, 3).
  auto c = [&](float x, float y, float z) { return Vec3(x * h.x, y * h.y, z * h.z); };
  b.Quad(c(-1, 1, -1), c(-1, 1, 1), c(1, 1, 1), c(1, 1, -1), kUp);
  b.Quad(c(-1, -1, -1), c(1, -1, -1), c(1, -1, 1), c(-1, -1, 1), -kUp);
  b.Quad(c(1, -1, -1), c(1, 1, -1), c(1, 1, 1), c(1, -1, 1), kRight);
  b.Quad(c(-1, -1, -1), c(-1, -1, 1), c(-1, 1, 1), c(-1, 1, -1), -kRight);
  b.Quad(c(-1, -1, 1), c(1, -1, 1), c(1, 1, 1), c(-1, 1, 1), kForward);
  b.Quad(c(-1, -1, -1), c(-1, 1, -1), c(1, 1, -1), c(1, -1, -1), -kForward);
  return b.Finish();
}

MeshPtr MakeWedge(const Vec3& size) {
  MeshBuilder b("Wedge");
  Vec3 h = size * 0.5f;
  Vec3 bl{-h.x, -h.y, -h.z}, br{h.x, -h.y, -h.z}, fl{-h.x, -h.y, h.z}, fr{h.x, -h.y, h.z};
  Vec3 tl{-h.x, h.y, -h.z}, tr{h.x, h.y, -h.z};
  b.Quad(bl, br, fr, fl, -kUp);                                        // floor
  b.Quad(bl, tl, tr, br, -kForward);                                   // back wall
  // The slope falls size.y over a run of size.z, so (0, size.z, size.y) is at right angles to it;
  // height 1 and depth 2 give (0, 2, 1) before normalising.
  b.Quad(tl, fl, fr, tr, glm::normalize(Vec3(0.0f, size.z, size.y)));  // slope
  b.Triangle(bl, fl, tl, -kRight);
  b.Triangle(br, tr, fr, kRight);
  return b.Finish();
}

MeshPtr MakeCylinder(float radius, float height, int segments, Shading shading) {
  MeshBuilder b("Cylinder");
  float y0 = -height * 0.5f, y1 = height * 0.5f;
  for (int i = 0; i < segments; i++) {
    float a0 = kTau * i / segments, a1 = kTau * (i + 1) / segments;
    Vec3 p00 = Ring(a0, radius, y0), p10 = Ring(a1, radius, y0), p01 = Ring(a0, radius, y1), p11 = Ring(a1, radius, y1);
    Vec3 mid = Ring((a0 + a1) * 0.5f, 1.0f, 0.0f);
    if (shading == Shading::Flat) {
      b.Quad(p00, p10, p11, p01, mid);
    } else {
      // Neighbouring sides repeat their corners but with matching radial normals, so shading runs
      // on across the edge. The caps below use separate corners, which keeps the rim hard.
      Vec3 n0 = Ring(a0, 1.0f, 0.0f), n1 = Ring(a1, 1.0f, 0.0f);
      uint32_t v00 = b.Vertex(p00, n0), v10 = b.Vertex(p10, n1), v11 = b.Vertex(p11, n1), v01 = b.Vertex(p01, n0);
      b.SmoothTriangle(v00, v10, v11, mid);
      b.SmoothTriangle(v00, v11, v01, mid);
    }
    b.Triangle(Vec3(0, y1, 0), p01, p11, kUp);
    b.Triangle(Vec3(0, y0, 0), p00, p10, -kUp);
  }
  return b.Finish();
}

MeshPtr MakeCone(float radius, float height, int segments) {
  MeshBuilder b("Cone");
  float y0 = -height * 0.5f;
  Vec3 tip{0, height * 0.5f, 0};
  for (int i = 0; i < segments; i++) {
    float a0 = kTau * i / segments, a1 = kTau * (i + 1) / segments;
    Vec3 p0 = Ring(a0, radius, y0), p1 = Ring(a1, radius, y0);
    // From tip to base the side moves radius outwards and height down, so (1, radius / height) is
    // at right angles to it: radius 0.5 and height 1 give (1, 0.5), and 0.5 * 1 - 1 * 0.5 = 0.
    // Height must not be zero.
    b.Triangle(tip, p0, p1, Ring((a0 + a1) * 0.5f, 1.0f, 0.0f) + Vec3(0, radius / height, 0));
    b.Triangle(Vec3(0, y0, 0), p0, p1, -kUp);
  }
  return b.Finish();
}

MeshPtr MakeSphere(float radius, int segments, int rings, Shading shading) {
  MeshBuilder b("Sphere");
  // Gives a unit vector that serves as the normal and, times radius, as the position. Ring 0 is
  // the bottom pole, where two corners of each quad coincide and the builder drops the empty
  // triangle.
  auto point = [&](int ring, int seg) {
    float v = static_cast<float>(ring) / rings, u = static_cast<float>(seg) / segments;
    float theta = v * 3.14159265f, phi = u * kTau;
    return Vec3(std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi));
  };
  for (int r = 0; r < rings; r++)
    for (int s = 0; s < segments; s++) {
      Vec3 n00 = point(r, s), n10 = point(r, s + 1), n01 = point(r + 1, s), n11 = point(r + 1, s + 1);
      Vec3 out = glm::normalize(n00 + n10 + n01 + n11);
      if (shading == Shading::Flat) {
        b.Quad(n00 * radius, n10 * radius, n11 * radius, n01 * radius, out);
      } else {
        uint32_t v00 = b.Vertex(n00 * radius, n00), v10 = b.Vertex(n10 * radius, n10);
        uint32_t v01 = b.Vertex(n01 * radius, n01), v11 = b.Vertex(n11 * radius, n11);
        b.SmoothTriangle(v00, v10, v11, out);
        b.SmoothTriangle(v00, v11, v01, out);
      }
    }
  return b.Finish();
}

MeshPtr MakeCapsule(float radius, float height, int segments, int capRings) {
  MeshBuilder b("Capsule");
  // Half the straight part: radius 0.5 and height 2 give 0.5. When height is under twice the
  // radius this stays 0, and the result is a sphere of that radius, taller than asked.
  float half = std::max(0.0f, height * 0.5f - radius);
  // Rings from the bottom pole to the top pole; the two middle rings are the cylinder's ends.
  std::vector<std::pair<float, float>> rings;  // (y offset of the centre, polar angle)
  // capRings must be at least 1, as it divides. With 2, the angles here are 0, 45 and 90 degrees,
  // and the next loop starts again at 90 around the upper centre.
  for (int i = 0; i <= capRings; i++) rings.push_back({-half, 3.14159265f * 0.5f * i / capRings});
  for (int i = 0; i <= capRings; i++) rings.push_back({half, 3.14159265f * 0.5f + 3.14159265f * 0.5f * i / capRings});
  auto normalAt = [&](float theta, int seg) {
    float phi = kTau * seg / segments;
    return Vec3(std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi));
  };
  for (size_t r = 0; r + 1 < rings.size(); r++)
    for (int s = 0; s < segments; s++) {
      auto [y0, t0] = rings[r];
      auto [y1, t1] = rings[r + 1];
      Vec3 n00 = normalAt(t0, s), n10 = normalAt(t0, s + 1), n01 = normalAt(t1, s), n11 = normalAt(t1, s + 1);
      // Normals start from the cap's own centre, so they are horizontal along the straight wall.
      Vec3 c0{0, y0, 0}, c1{0, y1, 0};
      uint32_t v00 = b.Vertex(c0 + n00 * radius, n00), v10 = b.Vertex(c0 + n10 * radius, n10);
      uint32_t v01 = b.Vertex(c1 + n01 * radius, n01), v11 = b.Vertex(c1 + n11 * radius, n11);
      Vec3 out = n00 + n10 + n01 + n11;
      b.SmoothTriangle(v00, v10, v11, out);
      b.SmoothTriangle(v00, v11, v01, out);
    }
  return b.Finish();
}

MeshPtr MakePlane(float width, float depth, int divisions) {
  MeshBuilder b("Plane");
  // Zero or negative divisions still give one quad.
  int n = std::max(1, divisions);
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++) {
      float x0 = width * (static_cast<float>(i) / n - 0.5f), x1 = width * (static_cast<float>(i + 1) / n - 0.5f);
      float z0 = depth * (static_cast<float>(j) / n - 0.5f), z1 = depth * (static_cast<float>(j + 1) / n - 0.5f);
      b.Quad(Vec3(x0, 0, z0), Vec3(x0, 0, z1), Vec3(x1, 0, z1), Vec3(x1, 0, z0), kUp);
    }
  return b.Finish();
}

MeshPtr MakeTorus(float radius, float tube, int segments, int sides) {
  MeshBuilder b("Torus");
  // s goes round the main ring and k round the tube: k = 0 is the outer edge, a quarter turn the
  // top, half a turn the inner edge at radius - tube.
  auto at = [&](int s, int k, Vec3& normal) {
    float a = kTau * s / segments, t = kTau * k / sides;
    Vec3 centre = Ring(a, radius, 0.0f), outward = Ring(a, 1.0f, 0.0f);
    normal = outward * std::cos(t) + kUp * std::sin(t);
    return centre + normal * tube;
  };
  for (int s = 0; s < segments; s++)
    for (int k = 0; k < sides; k++) {
      Vec3 n00, n10, n01, n11;
      Vec3 p00 = at(s, k, n00), p10 = at(s + 1, k, n10), p01 = at(s, k + 1, n01), p11 = at(s + 1, k + 1, n11);
      uint32_t v00 = b.Vertex(p00, n00), v10 = b.Vertex(p10, n10), v01 = b.Vertex(p01, n01), v11 = b.Vertex(p11, n11);
      Vec3 out = n00 + n10 + n01 + n11;
      b.SmoothTriangle(v00, v10, v11, out);
      b.SmoothTriangle(v00, v11, v01, out);
    }
  return b.Finish();
}

namespace shapes {
namespace {
// Works in place, so it needs a freshly made mesh; passing a shared shape would turn it for every
// user. Rotation keeps normals at unit length and the winding intact, but the bounds change.
MeshPtr Rotated(MeshPtr m, const Quat& q, const char* name) {
  for (auto& p : m->positions) p = q * p;
  for (auto& n : m->normals) n = q * n;
  m->name = name;
  m->RecalculateBounds();
  return m;
}
}  // namespace
const MeshPtr& Box() {
  static MeshPtr m = MakeBox();
  return m;
}
const MeshPtr& Wedge() {
  static MeshPtr m = MakeWedge();
  return m;
}
const MeshPtr& Cylinder() {
  static MeshPtr m = MakeCylinder();
  return m;
}
// The cylinder is built along Y; a quarter turn about Z lays it along X.
const MeshPtr& CylinderX() {
  static MeshPtr m = Rotated(MakeCylinder(0.5f, 1.0f, 14), AngleAxis(90.0f, kForward), "CylinderX");
  return m;
}
// Turned about X instead, so its axis ends up along Z.
const MeshPtr& CylinderZ() {
  static MeshPtr m = Rotated(MakeCylinder(0.5f, 1.0f, 12), AngleAxis(90.0f, kRight), "CylinderZ");
  return m;
}
const MeshPtr& Cone() {
  static MeshPtr m = MakeCone();
  return m;
}
const MeshPtr& Sphere() {
  static MeshPtr m = MakeSphere();
  return m;
}
const MeshPtr& Capsule() {
  static MeshPtr m = MakeCapsule();
  return m;
}
const MeshPtr& Plane() {
  static MeshPtr m = MakePlane();
  return m;
}
const MeshPtr& Torus() {
  static MeshPtr m = MakeTorus();
  return m;
}
}  // namespace shapes

}  // namespace mech::content::art
