#pragma once
// Shapes that the follow cameras keep out of and nothing else touches: a tree's crown, a street
// lamp's arm. They stay outside the physics world on purpose, so soldiers, shells, the jet and the
// navigation pass through leaves as before while the view no longer ends inside them. The shapes
// are in the object's own frame (its position and rotation; the object is not scaled), on the
// object's layer, and count for the cameras while the object is active.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace mech {

class Engine;
class Transform;

struct CameraObstacleShape {
  enum class Kind { Sphere, Box };
  Kind kind = Kind::Sphere;
  Vec3 center{0.0f};
  Vec3 halfExtents{0.5f};  // a box's; a sphere's radius is x
};

class CameraObstacle : public Behaviour {
  MECH_COMPONENT(CameraObstacle, Behaviour)

 public:
  CameraObstacle() { SetThinks(false); }

  std::vector<CameraObstacleShape> shapes;
  CameraObstacle& AddSphere(const Vec3& center, float radius);
  CameraObstacle& AddBox(const Vec3& center, const Vec3& size);

  // How far a sphere of `radius` moves from `from` along the unit `direction` before it touches
  // one of the shapes, at most `reach`. A shape the sphere's centre starts inside does not count:
  // no distance would take the view out of it.
  float SweptDistance(const Vec3& from, const Vec3& direction, float reach, float radius) const;

  static void Bind(TypeBinder<CameraObstacle>& b);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

namespace kits {

// The nearest touch over every active obstacle on `layers`, as CameraObstacle::SweptDistance;
// obstacles under `ignore`'s root (the watched form) do not count.
float CameraObstacleDistance(Engine& engine, const Vec3& from, const Vec3& direction, float reach, float radius,
                             int layers, const Transform* ignore);

}  // namespace kits

}  // namespace mech
