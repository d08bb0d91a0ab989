#pragma once
// Primitive meshes for the procedural art. Each is centred on its origin (planes lie at y = 0)
// and sized so that the local scale of a part gives its size in world units: the unit box is 1
// across, the cylinder 1 across and 1 tall. The shared instances are made once per process.
#include "platform/render/mesh.h"

namespace mech::content::art {

enum class Shading { Flat, Smooth };

MeshPtr MakeBox(const Vec3& size = Vec3(1.0f));
// A ramp: full height at the back (-Z), down to nothing at the front (+Z).
MeshPtr MakeWedge(const Vec3& size = Vec3(1.0f));
MeshPtr MakeCylinder(float radius = 0.5f, float height = 1.0f, int segments = 16, Shading shading = Shading::Smooth);
MeshPtr MakeCone(float radius = 0.5f, float height = 1.0f, int segments = 16);
MeshPtr MakeSphere(float radius = 0.5f, int segments = 16, int rings = 10, Shading shading = Shading::Smooth);
// Along Y: total height, including the two half-sphere caps.
MeshPtr MakeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 16, int capRings = 4);
MeshPtr MakePlane(float width = 1.0f, float depth = 1.0f, int divisions = 1);
// Lying in the XZ plane around the Y axis.
MeshPtr MakeTorus(float radius = 0.5f, float tube = 0.15f, int segments = 20, int sides = 10);

// Shared unit instances for parts that scale them.
namespace shapes {
const MeshPtr& Box();
const MeshPtr& Wedge();
const MeshPtr& Cylinder();   // axis along Y
const MeshPtr& CylinderX();  // axis along X: wheels
const MeshPtr& CylinderZ();  // axis along Z: barrels
const MeshPtr& Cone();
const MeshPtr& Sphere();
const MeshPtr& Capsule();  // 1 across, 2 tall
const MeshPtr& Plane();
const MeshPtr& Torus();
}  // namespace shapes

}  // namespace mech::content::art
