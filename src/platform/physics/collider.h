#pragma once
// Colliders. A collider takes part in the simulation while it is enabled and its object is active.
// Without a Rigidbody on its object or up its parent chain it is static (buildings, ground, spawn
// points); otherwise it is one part of the nearest such body, which may sit on a parent object.
// A trigger never pushes anything: it reports overlaps (OnTriggerEnter/Stay/Exit) instead.
// A collider re-parented into or out of a body's hierarchy changes owner at the next step.
//
// The shape is read from the fields and the object's world scale when the collider is enabled
// and whenever a setter changes it; changing only the transform's scale later is not noticed.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_types.h"

namespace mech {

struct ColliderSlot;  // the world's record of a live collider (opaque outside the physics .cpp files)
class Rigidbody;

// What the world needs to build a shape; no simulation types leak out.
struct ShapeDesc {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vec3 size{1.0f};                                 // box: full extents
  float radius = 0.5f;                             // sphere, capsule
  float height = 2.0f;                             // capsule: full height, caps included
  int direction = 1;                               // capsule axis: 0 = X, 1 = Y, 2 = Z
  const std::vector<Vec3>* vertices = nullptr;     // mesh
  const std::vector<uint32_t>* indices = nullptr;  // mesh, three per triangle
};

class Collider : public Behaviour {
  MECH_COMPONENT(Collider, Behaviour)

 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  Vec3 center() const { return center_; }  // in the object's local space
  void SetCenter(const Vec3& c);

  // The body this collider is part of, or null when it is static (or not in the simulation).
  Rigidbody* attachedRigidbody() const;
  // The collider's centre in world space: the point OverlapSphere sorts by.
  Vec3 worldCenter() const;
  // Increases with every collider made; the tie-break of query orders.
  uint64_t creationOrder() const { return creationOrder_; }
  // True while the simulation knows this collider (enabled, object active).
  bool inSimulation() const { return slot_ != nullptr; }

  virtual ShapeDesc Describe() const = 0;

  static void Bind(TypeBinder<Collider>& b);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Setters of the shape's fields call this so that the simulation picks the change up at once.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldImpl;
  ColliderSlot* slot_ = nullptr;
  uint64_t creationOrder_;
  bool isTrigger_ = false;
  Vec3 center_{0.0f};
};

class BoxCollider final : public Collider {
  MECH_COMPONENT(BoxCollider, Collider)

 public:
  BoxCollider() = default;
  explicit BoxCollider(const Vec3& size, const Vec3& center = Vec3(0.0f), bool trigger = false);
  Vec3 size() const { return size_; }
  void SetSize(const Vec3& s);
  ShapeDesc Describe() const override;
  static void Bind(TypeBinder<BoxCollider>& b);

 private:
  Vec3 size_{1.0f};
};

class SphereCollider final : public Collider {
  MECH_COMPONENT(SphereCollider, Collider)

 public:
  SphereCollider() = default;
  explicit SphereCollider(float radius, const Vec3& center = Vec3(0.0f), bool trigger = false);
  float radius() const { return radius_; }
  void SetRadius(float r);
  ShapeDesc Describe() const override;
  static void Bind(TypeBinder<SphereCollider>& b);

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
  MECH_COMPONENT(CapsuleCollider, Collider)

 public:
  CapsuleCollider() = default;
  CapsuleCollider(float radius, float height, int direction = 1, const Vec3& center = Vec3(0.0f));
  float radius() const { return radius_; }
  void SetRadius(float r);
  float height() const { return height_; }  // full height, caps included; never below 2 * radius
  void SetHeight(float h);
  int direction() const { return direction_; }  // 0 = X, 1 = Y, 2 = Z
  void SetDirection(int axis);
  ShapeDesc Describe() const override;
  static void Bind(TypeBinder<CapsuleCollider>& b);

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// Triangles in the object's local space, for buildings, ground and other static geometry. On a
// Rigidbody the same vertices become their convex hull, since a moving body needs a convex shape.
class MeshCollider final : public Collider {
  MECH_COMPONENT(MeshCollider, Collider)

 public:
  MeshCollider() = default;
  MeshCollider(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
  void SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
  // Appends the twelve triangles of a box, so that one collider can hold a whole block of boxes.
  void AddBox(const Vec3& center, const Vec3& size, const Quat& rotation = Quat(1, 0, 0, 0));
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
  ShapeDesc Describe() const override;
  static void Bind(TypeBinder<MeshCollider>& b);

 private:
  std::vector<Vec3> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace mech
