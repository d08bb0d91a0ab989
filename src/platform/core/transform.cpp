/*
 * Combines local position, rotation and scale into cached world values and keeps the parent and
 * child links consistent. Only local values are authoritative: world-space setters convert through
 * the parent and store a local result. Writes end in Changed(), which marks caches stale, and
 * reads go through World(), which refreshes them by asking the parent first. SetParent moves a
 * transform between a parent's child list and the engine's root list, so each change of parent has
 * to touch both sides.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/binding_json.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/slab_pool.h"

namespace mech {

namespace {
// constinit has the pool initialized at compile time, so static constructors elsewhere can already
// create transforms.
constinit TokenPlaces g_transforms(sizeof(Transform), 64);
}  // namespace

void* Transform::operator new(size_t size) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
  static_assert(TokenPlaces::kHeader + offsetof(Transform, stamp_) + sizeof(stamp_) <= 64,
                "a move's fields and the life token share the place's first cache line");
#pragma GCC diagnostic pop
  return g_transforms.New(size);
}
void Transform::operator delete(void* p, size_t size) { g_transforms.Delete(p, size); }

void Transform::RemoveChild(Transform* c) {
  // The remaining children keep their order, so sibling indices only close up over the gap.
  children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end());
  hasChildren_ = !children_.empty();
}

void Transform::ChildrenChanged() {
  for (Transform* c : children_) c->Changed();
}

void Transform::Refresh() const {
  Mat4 local =
      glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1.0f), localScale_);
  if (parent_) {
    // World() must come before the next two lines: it refreshes the parent, whose worldRotation_
    // and worldScale_ are then read directly.
    world_ = parent_->World() * local;
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    // Multiplied per component, without regard to rotation: a parent scale of (2,1,1) and a local
    // scale of (3,1,1) give (6,1,1).
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  dirty_ = false;
}

void Transform::SetLocalRotation(const Quat& r) {
  localRotation_ = glm::normalize(r);
  Changed();
}

void Transform::SetLocalEulerAngles(const Vec3& e) {
  localRotation_ = FromEuler(e);
  Changed();
}

Vec3 Transform::position() const { return parent_ ? Vec3(World()[3]) : localPosition_; }

void Transform::SetPositionBelowParent(const Vec3& p) {
  // Needs a parent; SetPosition handles roots itself and calls this only when parent_ is set.
  localPosition_ = Vec3(parent_->worldToLocalMatrix() * Vec4(p, 1.0f));
  Changed();
}

Quat Transform::rotation() const {
  if (!parent_) return localRotation_;
  // Called for its side effect: it brings worldRotation_ up to date before the return.
  World();
  return worldRotation_;
}

void Transform::SetRotation(const Quat& r) {
  // Solves parent * local = r for the local rotation; normalizing keeps rounding errors from
  // building up over repeated sets.
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * r : r);
  Changed();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& r) {
  SetPosition(p);
  SetRotation(r);
}

Vec3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  World();
  return worldScale_;
}

Mat4 Transform::localToWorldMatrix() const { return World(); }

Mat4 Transform::worldToLocalMatrix() const {
  // A refresh clears dirty_ but leaves inverseDirty_ set, so the costly inverse is computed only
  // when someone asks for it, and then kept until the next change.
  if (inverseDirty_ || dirty_) {
    inverse_ = glm::inverse(World());
    inverseDirty_ = false;
  }
  return inverse_;
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(World() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f)); }

void Transform::Rotate(const Vec3& e, bool worldSpace) {
  Quat q = FromEuler(e);
  if (worldSpace)
    SetRotation(q * rotation());
  else
    SetLocalRotation(localRotation_ * q);
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat q = AngleAxis(degrees, axis);
  // Turns the offset from the pivot: with the pivot at the origin, (1,0,0) turned 180 degrees
  // about Y ends at (-1,0,0).
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  Vec3 d = target - position();
  // A target practically at this position gives no usable direction, so the rotation is left
  // alone.
  if (glm::length(d) > 1e-6f) SetRotation(LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // The world pose has to be read before the links change, because these getters go through the
  // old parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  GameObject& go = gameObject();
  Engine& engine = go.engine();
  if (parent_) {
    parent_->RemoveChild(this);
  } else {
    engine.DetachRoot(&go);
  }
  parent_ = parent;
  if (parent_)
    parent_->AddChild(this);
  else
    engine.roots_.push_back(&go);
  Changed();
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.0f);
    // Divides the parent's scale out: world 6 under a parent of 2 becomes local 3. Where the
    // parent's component is 0 the world value is used as it is, avoiding a division by zero.
    SetLocalScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z));
  }
  go.RefreshHierarchyActive();
}

Transform* Transform::Find(const std::string& path) const {
  const Transform* at = this;
  size_t start = 0;
  while (at && start <= path.size()) {
    size_t slash = path.find('/', start);
    // For "a/b" the parts are "a", then "b". An empty path or a trailing slash yields an empty
    // part, which matches only a child with an empty name.
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->gameObject().name() == part) {
        next = c;
        break;
      }
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(at == this ? nullptr : at);
}

Transform* Transform::FindDeep(const std::string& name) const {
  for (Transform* c : children_) {
    // A child is tested before its own subtree, and that subtree before the next sibling; with
    // duplicate names the first in this order wins.
    if (c->gameObject().name() == name) return c;
    if (Transform* t = c->FindDeep(name)) return t;
  }
  return nullptr;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  // Roots report 0 wherever they stand in the engine's root list.
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::Bind(TypeBinder<Transform>& b) {
  // The writable properties go through the ordinary setters, so a bound write marks the subtree
  // stale like any other.
  b.Property(
      "position", [](Transform& t) { return t.position(); }, [](Transform& t, Vec3 v) { t.SetPosition(v); });
  b.Property(
      "localPosition", [](Transform& t) { return t.localPosition(); },
      [](Transform& t, Vec3 v) { t.SetLocalPosition(v); });
  b.Property(
      "eulerAngles", [](Transform& t) { return t.eulerAngles(); }, [](Transform& t, Vec3 v) { t.SetEulerAngles(v); });
  b.Property(
      "localEulerAngles", [](Transform& t) { return t.localEulerAngles(); },
      [](Transform& t, Vec3 v) { t.SetLocalEulerAngles(v); });
  b.Property(
      "localScale", [](Transform& t) { return t.localScale(); }, [](Transform& t, Vec3 v) { t.SetLocalScale(v); });
  b.ReadOnly("forward", [](Transform& t) { return t.forward(); });
}

}  // namespace mech
