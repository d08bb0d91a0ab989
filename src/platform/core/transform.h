#pragma once
// Position, rotation and scale, and the parent/child links of the hierarchy. World values are
// cached: every change marks the transform and its whole subtree stale and gives each a new
// change stamp, and the next read recomputes only what is stale, from the root down.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace mech {

class Transform final : public Component {
  MECH_COMPONENT(Transform, Component)

 public:
  // The setters most often called in a frame (tweens, movers) are inline: a transform with no
  // children only stores the value and marks itself changed.
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Changed();
  }
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& r);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Changed();
  }
  Vec3 localEulerAngles() const { return ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vec3& e);

  Vec3 position() const;
  void SetPosition(const Vec3& p) {
    if (parent_) {
      SetPositionBelowParent(p);
      return;
    }
    localPosition_ = p;
    Changed();
  }
  Quat rotation() const;
  void SetRotation(const Quat& r);
  Vec3 eulerAngles() const { return ToEuler(rotation()); }
  void SetEulerAngles(const Vec3& e) { SetRotation(FromEuler(e)); }
  Vec3 lossyScale() const;
  void SetPositionAndRotation(const Vec3& p, const Quat& r);

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }
  void SetForward(const Vec3& f) { SetRotation(LookRotation(f, kUp)); }

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

  void Translate(const Vec3& delta) { SetPosition(position() + delta); }  // world space
  void TranslateLocal(const Vec3& delta) { SetPosition(position() + rotation() * delta); }
  void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void LookAt(const Vec3& target, const Vec3& up = kUp);
  void LookAt(const Transform& target, const Vec3& up = kUp) { LookAt(target.position(), up); }

  Transform* parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world pose is kept, otherwise the local one is.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
  const std::vector<Transform*>& children() const { return children_; }
  // Finds a descendant by a "/"-separated path of names, each step among direct children.
  Transform* Find(const std::string& path) const;
  // Finds a descendant anywhere below by name, depth first.
  Transform* FindDeep(const std::string& name) const;
  Transform& root();
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;

  // Moves on whenever the world pose may have changed: this transform's own values, an
  // ancestor's, or the parent itself. Equal stamps mean an unchanged world pose, so a consumer
  // (physics, culling) may skip the transform. Reading it brings the world values up to date, so
  // that a later change is sure to move it again (see Changed).
  uint64_t changeStamp() const {
    if (dirty_) Refresh();
    return stamp_;
  }

  // Asks for the memory the setters above write, ahead of writing many transforms in a row, so
  // that their cache misses overlap instead of coming one by one. A position's setters touch one
  // line (the transform's first, with its life token: its place in the pool starts a line),
  // rotations and scales the next one as well.
  void PrefetchForMove() const { __builtin_prefetch(&localPosition_, 1); }
  void PrefetchForChange() const {
    const char* first = reinterpret_cast<const char*>(&localPosition_);
    const char* last = reinterpret_cast<const char*>(&localRotation_ + 1) - 1;
    __builtin_prefetch(first, 1);
    __builtin_prefetch(last, 1);
  }

  static void Bind(TypeBinder<Transform>& b);

  // Transforms live in a pool of their own with their life tokens in front (TokenPlaces):
  // transforms made together sit side by side, and the token and what a move touches (below)
  // are one cache line.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);

 private:
  friend class GameObject;
  friend class Engine;
  // This and its subtree: world values stale, new stamps. A transform that is stale already
  // stops it: so is everything below it (a refresh brings the parents up to date first), and
  // nobody has read a stamp there since it went stale (a read refreshes), so no reader can miss
  // this change. Moving a soldier and then posing its bones walks each subtree once, not once
  // per bone above it.
  void Changed() {
    if (dirty_) return;
    dirty_ = inverseDirty_ = true;
    ++stamp_;
    if (hasChildren_) ChildrenChanged();
  }
  // Every change of children_ goes through these, so that hasChildren_ follows.
  void AddChild(Transform* c) {
    children_.push_back(c);
    hasChildren_ = true;
  }
  void RemoveChild(Transform* c);
  void ChildrenChanged();
  void SetPositionBelowParent(const Vec3& p);
  void Refresh() const;  // recompute stale world values, parents first
  const Mat4& World() const {
    if (dirty_) Refresh();
    return world_;
  }
  // What a move writes and looks at comes first and together: with the component's own fields
  // (a vtable, three words and a flag) and the life token in front of the transform's place, it
  // is the place's first cache line.
  mutable bool dirty_ = true;
  mutable bool inverseDirty_ = true;
  bool hasChildren_ = false;  // !children_.empty(), beside what a change looks at
  Vec3 localPosition_{0.0f};
  Transform* parent_ = nullptr;
  uint64_t stamp_ = 0;
  std::vector<Transform*> children_;
  Vec3 localScale_{1.0f};
  Quat localRotation_{1, 0, 0, 0};
  mutable Mat4 world_{1.0f};
  mutable Mat4 inverse_{1.0f};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1.0f};
};

}  // namespace mech
