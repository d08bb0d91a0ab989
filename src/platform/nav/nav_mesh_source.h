#pragma once
// A piece of static geometry that the navigation bake reads: a box or a triangle list, in the
// object's local space. Walkable pieces give surface where their faces are flat enough (ground,
// streets, rooftops); obstacle pieces only block (buildings whose roofs nobody stands on).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace mech {

enum class NavSourceShape { Box, Triangles };
enum class NavSourceArea { Walkable, Obstacle };

class NavMeshSource : public Behaviour {
  MECH_COMPONENT(NavMeshSource, Behaviour)

 public:
  NavMeshSource() { SetThinks(false); }

  NavSourceShape shape = NavSourceShape::Box;
  NavSourceArea area = NavSourceArea::Walkable;
  Vec3 center{0.0f};  // box centre, local space
  Vec3 size{1.0f};    // box size, local space
  // Triangle list, local space: three indices per triangle, counter-clockwise seen from the side
  // that can be walked on (the usual outward-facing winding).
  std::vector<Vec3> vertices;
  std::vector<int> indices;

  void SetBox(const Vec3& boxCenter, const Vec3& boxSize) {
    shape = NavSourceShape::Box;
    center = boxCenter;
    size = boxSize;
  }
  void SetTriangles(std::vector<Vec3> verts, std::vector<int> tris) {
    shape = NavSourceShape::Triangles;
    vertices = std::move(verts);
    indices = std::move(tris);
  }

  // World-space triangles of this source appended to `verts` (xyz floats) and `tris`.
  void AppendWorldTriangles(std::vector<float>& verts, std::vector<int>& tris) const;

  static void Bind(TypeBinder<NavMeshSource>& b);
};

}  // namespace mech

MECH_ENUM_NAMES(mech::NavSourceShape, "Box", "Triangles")
MECH_ENUM_NAMES(mech::NavSourceArea, "Walkable", "Obstacle")
