#pragma once
// Scene objects. A GameObject owns its Transform and its components; the Engine owns the objects.
#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace mech {

class GameObject final : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  // The tag every object starts with; no lookup by tag ever finds it.
  static constexpr const char* kUntagged = "Untagged";
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t);
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int layer);
  void SetLayerRecursively(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  Engine& engine() const { return *engine_; }
  bool destroyRequested() const { return destroyRequested_; }

  template <class T, class... A>
  T& AddComponent(A&&... args) {
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) out.push_back(t);
    return out;
  }
  // Depth first, this object first. Inactive objects are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
      if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object, then up the parent chain.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* FindComponent(const std::string& typeName) const;

  // Calls the operation bound under `op` on every component of this object that has one. With
  // requireReceiver an unanswered message is an error line.
  void SendMessage(const std::string& op, const std::any& arg = {}, bool requireReceiver = false);
  void SendMessage(const std::string& op, bool requireReceiver) { SendMessage(op, std::any{}, requireReceiver); }

  // "Root/Child/Leaf": the names from the scene root.
  std::string Path() const;

 private:
  friend class Engine;
  friend class Transform;
  friend class Behaviour;
  void Attach(std::unique_ptr<Component> c);
  void RefreshHierarchyActive();  // recompute activeInHierarchy for this subtree and run callbacks
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) out.push_back(t);
    for (Transform* child : transform_->children()) child->gameObject().CollectInChildren<T>(out, includeInactive);
  }

  Engine* engine_;
  std::string name_;
  std::string tag_ = kUntagged;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyRequested_ = false;
  bool surviveSceneLoad_ = false;
  bool constructing_ = false;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace mech
