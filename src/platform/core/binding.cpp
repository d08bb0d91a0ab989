/*
 * Looks up names in the binding tables and turns object references into JSON and back. A lookup
 * walks from a type along base_ to the root, so inherited entries are found without being copied
 * into derived tables. The JSON written for a live object carries the path that ObjectFromJson
 * accepts.
 */
#include "platform/core/binding.h"

#include "platform/core/binding_json.h"
#include "platform/core/engine.h"

namespace mech {

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    if (t == &other) return true;
  return false;
}

bool TypeInfo::IsA(const std::string& typeName) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    if (t->name_ == typeName) return true;
  return false;
}

// The nearest type wins, so a derived class can rebind a name its base uses. Null means that no
// type in the chain has it.
const FieldBinding* TypeInfo::FindField(const std::string& n) const {
  for (const TypeInfo* t = this; t; t = t->base_) {
    auto it = t->fields_.find(n);
    if (it != t->fields_.end()) return &it->second;
  }
  return nullptr;
}

const OpBinding* TypeInfo::FindOp(const std::string& n) const {
  for (const TypeInfo* t = this; t; t = t->base_) {
    auto it = t->ops_.find(n);
    if (it != t->ops_.end()) return &it->second;
  }
  return nullptr;
}

// Own names come first, then those of each base; a name bound at two levels is listed twice.
std::vector<std::string> TypeInfo::FieldNames() const {
  std::vector<std::string> out;
  for (const TypeInfo* t = this; t; t = t->base_)
    for (auto& [k, v] : t->fields_) out.push_back(k);
  return out;
}

std::vector<std::string> TypeInfo::OpNames() const {
  std::vector<std::string> out;
  for (const TypeInfo* t = this; t; t = t->base_)
    for (auto& [k, v] : t->ops_) out.push_back(k);
  return out;
}

Json ObjectToJson(const GameObject* go) {
  if (!go || !go->IsAlive()) return nullptr;
  return Json{{"path", go->Path()}, {"active", go->activeInHierarchy()}};
}

// The added type name lets the Ref conversion pick the same kind of component on an object that
// holds several.
Json ComponentRefToJson(const Component* c) {
  if (!c || !c->IsAlive()) return nullptr;
  Json j = ObjectToJson(&c->gameObject());
  j["type"] = c->Type().name();
  return j;
}

// A "path" is tried first, and if nothing is found there it throws without trying "component".
// Callers get an object or an exception, not null.
GameObject* ObjectFromJson(const Json& j) {
  Engine& e = Engine::Get();
  if (j.is_object() && j.contains("path") && j["path"].is_string()) {
    GameObject* go = e.Find(j["path"].get<std::string>());
    if (!go) throw BindingError("no object at " + j["path"].get<std::string>());
    return go;
  }
  if (j.is_object() && j.contains("component") && j["component"].is_string()) {
    Component* c = e.FindComponentByTypeName(j["component"].get<std::string>());
    if (!c) throw BindingError("no active object with " + j["component"].get<std::string>());
    return &c->gameObject();
  }
  throw BindingError("expected {\"path\": ...} or {\"component\": ...}");
}

Component* FindComponentByType(GameObject& go, const std::string& typeName) { return go.FindComponent(typeName); }

}  // namespace mech
