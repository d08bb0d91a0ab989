#pragma once
// Builds meshes face by face. Every face is given with a direction that points out of the
// solid; the builder orders the corners to match, so no primitive can end up inside out.
#include "platform/render/mesh.h"

namespace mech::content::art {

class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name) : mesh_(std::make_shared<Mesh>(std::move(name))) {}

  // Flat faces: their own corners, one normal for the whole face.
  void Triangle(Vec3 a, Vec3 b, Vec3 c, const Vec3& outward);
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec3& outward);  // corners in order around the face
  // Smooth faces: the corners carry their own normals (and so may be shared by neighbours).
  uint32_t Vertex(const Vec3& p, const Vec3& normal, const Vec2& uv = Vec2(0.0f));
  void SmoothTriangle(uint32_t a, uint32_t b, uint32_t c, const Vec3& outward);

  MeshPtr Finish();

 private:
  MeshPtr mesh_;
};

}  // namespace mech::content::art
