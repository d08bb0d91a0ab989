/*
 * Holds the shape settings of each collider kind and keeps the physics world in step with them.
 * Enabling a collider adds it to the world, and slot_ is set while the world knows it. Setters
 * store their value and then go through ShapeChanged, which asks the world to rebuild a live
 * collider and otherwise does nothing. Describe hands over the fields of one kind in a ShapeDesc,
 * while centre and trigger flag stay with the base class.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <atomic>

#include "platform/core/binding_json.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/world_impl.h"

namespace mech {
namespace {
std::atomic<uint64_t> g_nextColliderOrder{1};
}

Collider::Collider() : creationOrder_(g_nextColliderOrder++) { SetThinks(false); }

Collider::~Collider() {
  // Normally OnDisable has already taken the collider out; this covers a collider freed without it.
  if (slot_) slot_->world->ForgetCollider(*this);
}

void Collider::OnEnable() { ImplOf(gameObject().engine().System<PhysicsWorld>()).AddCollider(*this); }

void Collider::OnDisable() {
  if (slot_) slot_->world->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
  if (slot_) slot_->world->RebuildCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  // An unchanged flag returns early to spare a rebuild; the other setters have no such test, so
  // setting the same value on a live collider rebuilds it again.
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vec3& c) {
  center_ = c;
  ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  // While simulated, the answer is the body the world recorded, which can trail a re-parenting
  // until the next step. Outside the simulation the hierarchy is searched instead, so a disabled
  // collider can still name a body.
  if (slot_) return slot_->body ? slot_->body->rb : nullptr;
  return gameObject().GetComponentInParent<Rigidbody>();
}

Vec3 Collider::worldCenter() const { return transform().TransformPoint(center_); }

void Collider::Bind(TypeBinder<Collider>& b) {
  b.Property(
      "isTrigger", [](Collider& c) { return c.isTrigger(); }, [](Collider& c, bool v) { c.SetIsTrigger(v); });
  b.Property(
      "center", [](Collider& c) { return c.center(); }, [](Collider& c, Vec3 v) { c.SetCenter(v); });
  b.ReadOnly("attachedRigidbody", [](Collider& c) { return c.attachedRigidbody(); });
  b.ReadOnly("inSimulation", [](Collider& c) { return c.inSimulation(); });
  b.ReadOnly("worldCenter", [](Collider& c) { return c.worldCenter(); });
}

// ---------------------------------------------------------------- box

BoxCollider::BoxCollider(const Vec3& size, const Vec3& center, bool trigger) : size_(size) {
  // No slot exists during construction, so these setters only store their values and rebuild
  // nothing.
  SetCenter(center);
  SetIsTrigger(trigger);
}

void BoxCollider::SetSize(const Vec3& s) {
  size_ = s;
  ShapeChanged();
}

ShapeDesc BoxCollider::Describe() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Box;
  d.size = size_;
  return d;
}

void BoxCollider::Bind(TypeBinder<BoxCollider>& b) {
  b.Property(
      "size", [](BoxCollider& c) { return c.size(); }, [](BoxCollider& c, Vec3 v) { c.SetSize(v); });
}

// ---------------------------------------------------------------- sphere

SphereCollider::SphereCollider(float radius, const Vec3& center, bool trigger) : radius_(radius) {
  SetCenter(center);
  SetIsTrigger(trigger);
}

void SphereCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

ShapeDesc SphereCollider::Describe() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Sphere;
  d.radius = radius_;
  return d;
}

void SphereCollider::Bind(TypeBinder<SphereCollider>& b) {
  b.Property(
      "radius", [](SphereCollider& c) { return c.radius(); }, [](SphereCollider& c, float v) { c.SetRadius(v); });
}

// ---------------------------------------------------------------- capsule

CapsuleCollider::CapsuleCollider(float radius, float height, int direction, const Vec3& center)
    : radius_(radius), height_(std::max(height, 2.0f * radius)), direction_(std::clamp(direction, 0, 2)) {
  SetCenter(center);
}

void CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  // A larger radius pushes the height up with it: radius 1.5 on a height of 2 gives 3. Going back
  // to radius 0.5 leaves the height at 3, because the old one is not kept.
  height_ = std::max(height_, 2.0f * r);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  height_ = std::max(h, 2.0f * radius_);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  direction_ = std::clamp(axis, 0, 2);
  ShapeChanged();
}

ShapeDesc CapsuleCollider::Describe() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Capsule;
  d.radius = radius_;
  d.height = height_;
  d.direction = direction_;
  return d;
}

void CapsuleCollider::Bind(TypeBinder<CapsuleCollider>& b) {
  b.Property(
      "radius", [](CapsuleCollider& c) { return c.radius(); }, [](CapsuleCollider& c, float v) { c.SetRadius(v); });
  b.Property(
      "height", [](CapsuleCollider& c) { return c.height(); }, [](CapsuleCollider& c, float v) { c.SetHeight(v); });
  b.Property(
      "direction", [](CapsuleCollider& c) { return c.direction(); },
      [](CapsuleCollider& c, int v) { c.SetDirection(v); });
}

// ---------------------------------------------------------------- mesh

MeshCollider::MeshCollider(std::vector<Vec3> vertices, std::vector<uint32_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)) {}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  ShapeChanged();
}

void MeshCollider::AddBox(const Vec3& center, const Vec3& size, const Quat& rotation) {
  Vec3 h = size * 0.5f;
  auto base = static_cast<uint32_t>(vertices_.size());
  for (int i = 0; i < 8; i++) {
    // Bits 0, 1 and 2 of i choose the sign of x, y and z, so corner 5 is (+x, -y, +z); kFaces
    // relies on this numbering.
    Vec3 corner((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    vertices_.push_back(center + rotation * corner);
  }
  // Two triangles per face, wound outwards.
  static constexpr uint32_t kFaces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                             {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  // Offsets the corner numbers past the vertices already there: with 8 present, face {0, 2, 1} is
  // stored as 8, 10, 9.
  for (const auto& f : kFaces)
    for (uint32_t v : f) indices_.push_back(base + v);
  // On a live collider each call asks for a rebuild, so many boxes are cheaper to add before it is
  // enabled.
  ShapeChanged();
}

ShapeDesc MeshCollider::Describe() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Mesh;
  // Points at the collider's own vectors, without a copy: the description must not outlive the
  // collider or be kept across a change of its mesh.
  d.vertices = &vertices_;
  d.indices = &indices_;
  return d;
}

void MeshCollider::Bind(TypeBinder<MeshCollider>& b) {
  b.ReadOnly("triangleCount", [](MeshCollider& c) { return c.triangleCount(); });
}

}  // namespace mech
