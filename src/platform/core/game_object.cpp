/*
 * Builds scene objects and keeps each one's cached activeInHierarchy_ in step with its own switch
 * and its parents' state. SetActive recomputes the flags of the whole subtree and then calls
 * Behaviour::Sync; Attach syncs a single new behaviour. Lookup by type name and SendMessage pass
 * over components whose destruction was requested.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace mech {

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {
  auto t = std::make_unique<Transform>();
  t->owner_ = this;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  for (auto& c : components_) c.reset();
}

void GameObject::SetLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

// Setting the same tag again returns early, so the object keeps its place in the engine's tag
// order.
void GameObject::SetTag(std::string t) {
  if (t == tag_) return;
  // Must run before the move below, while tag_ still holds the old name.
  if (IsAlive()) engine_->Retag(*this, tag_, t);
  tag_ = std::move(t);
}

void GameObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (Transform* c : transform_->children()) c->gameObject().SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshHierarchyActive();
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (auto* b = dynamic_cast<Behaviour*>(raw)) {
    // On an inactive object the behaviour waits for RefreshHierarchyActive to sync it.
    if (activeInHierarchy_) b->Sync();
  }
}

static void CollectPreorder(GameObject& go, std::vector<Ref<GameObject>>& out) {
  out.emplace_back(&go);
  for (Transform* c : go.transform().children()) CollectPreorder(c->gameObject(), out);
}

// Reads the parent's cached flag, so parents must be computed first; the preorder list guarantees
// that within a subtree.
static bool ComputeActive(const GameObject& go, bool constructing) {
  if (!go.activeSelf() || constructing || go.destroyRequested() || !go.IsAlive()) return false;
  Transform* p = go.transform().parent();
  return p ? p->gameObject().activeInHierarchy() : true;
}

void GameObject::RefreshHierarchyActive() {
  std::vector<Ref<GameObject>> subtree;
  CollectPreorder(*this, subtree);
  // Flags first for the whole subtree, so that every callback sees a settled hierarchy.
  for (auto& r : subtree)
    if (GameObject* g = r.get()) g->activeInHierarchy_ = ComputeActive(*g, g->constructing_);
  for (auto& r : subtree) {
    GameObject* g = r.get();
    if (!g) continue;
    // Indexed, with the size reread each turn, because Sync may run callbacks that add components
    // and reallocate the vector.
    for (size_t i = 0; i < g->components_.size(); i++) {
      if (auto* b = dynamic_cast<Behaviour*>(g->components_[i].get())) {
        // A callback may destroy this object; the Ref then turns null and the loop stops.
        Ref<GameObject> keep(g);
        b->Sync();
        if (!keep) break;
      }
    }
  }
}

Component* GameObject::FindComponent(const std::string& typeName) const {
  for (const auto& c : components_)
    if (!c->destroyRequested_ && c->Type().IsA(typeName)) return c.get();
  return nullptr;
}

void GameObject::SendMessage(const std::string& op, const std::any& arg, bool requireReceiver) {
  // An inactive object ignores the message silently, even with requireReceiver.
  if (!activeInHierarchy_) return;
  bool answered = false;
  std::vector<Ref<Component>> targets;
  // Handlers may add or remove components, so the loop walks a snapshot of Refs.
  for (auto& c : components_) targets.emplace_back(c.get());
  for (auto& r : targets) {
    Component* c = r.get();
    if (!c || c->destroyRequested_) continue;
    if (const OpBinding* b = c->Type().FindOp(op)) {
      // Set before the call, so a handler that throws BindingError still counts as a receiver.
      answered = true;
      try {
        b->message(*c, arg.has_value() ? &arg : nullptr);
      } catch (const BindingError& e) {
        Log::Error("SendMessage " + op + " to " + Path() + ": " + e.what());
      }
    }
  }
  if (!answered && requireReceiver) Log::Error("SendMessage " + op + " has no receiver on " + Path());
}

std::string GameObject::Path() const {
  std::string p = name_;
  for (Transform* t = transform_->parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
  return p;
}

}  // namespace mech
