#pragma once
// Binding: each component type registers its public fields and operations by name once, in a
// static Bind function. The automation driver, messages sent by name ("ApplyDamage", "OnDead"),
// animation events and diagnostics all read that table. Every component header includes this one,
// so JSON is only declared here; the conversions and the binder's bodies, which need all of it,
// are in binding_json.h, for the files that define a Bind or handle JSON values.
#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/fwd.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace mech {

using Json = nlohmann::json;

// Raised only inside binding conversions; the automation driver turns it into an error answer.
struct BindingError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Enum member names, declared next to an enum with MECH_ENUM_NAMES at global scope (outside any
// namespace), with the enum's qualified name.
template <class E>
struct EnumNames {
  static constexpr bool known = false;
};
#define MECH_ENUM_NAMES(E, ...)                     \
  template <>                                       \
  struct mech::EnumNames<E> {                       \
    static constexpr bool known = true;             \
    static constexpr std::array names{__VA_ARGS__}; \
  };

template <class E>
const char* EnumName(E e) {
  if constexpr (EnumNames<E>::known) {
    auto i = static_cast<size_t>(e);
    if (i < EnumNames<E>::names.size()) return EnumNames<E>::names[i];
  }
  return "?";
}

// Object references as JSON: {"path": "...", "active": bool} or null.
Json ObjectToJson(const GameObject* go);
GameObject* ObjectFromJson(const Json& j);  // accepts {"path"} or {"component"}; throws BindingError
Component* FindComponentByType(GameObject& go, const std::string& typeName);

template <class T>
struct Convert;

Json ComponentRefToJson(const Component* c);

struct FieldBinding {
  std::function<Json(Component&)> get;
  std::function<void(Component&, const Json&)> set;  // empty for read-only
};
struct OpBinding {
  int arity = 0;
  std::function<Json(Component&, const Json& args)> call;
  // Message delivery: no argument, or one argument carried in a std::any.
  std::function<void(Component&, const std::any* arg)> message;
};

class TypeInfo {
 public:
  const std::string& name() const { return name_; }
  const TypeInfo* base() const { return base_; }
  bool IsA(const TypeInfo& other) const;
  bool IsA(const std::string& typeName) const;
  const FieldBinding* FindField(const std::string& n) const;
  const OpBinding* FindOp(const std::string& n) const;
  std::vector<std::string> FieldNames() const;  // own and inherited
  std::vector<std::string> OpNames() const;
  // Bit i set: the type overrides the i-th per-frame callback (see ThinkPhase).
  uint8_t phases() const { return phases_; }

  template <class T, class BASE>
  static const TypeInfo& Make(const char* name, uint8_t phases = 0);

 private:
  template <class T>
  friend class TypeBinder;
  std::string name_;
  const TypeInfo* base_ = nullptr;
  uint8_t phases_ = 0;
  std::map<std::string, FieldBinding> fields_;
  std::map<std::string, OpBinding> ops_;
};

namespace detail {
template <class P>
P ArgFromAny(const std::any* a) {
  using V = std::remove_cvref_t<P>;
  if (!a) throw BindingError("message needs an argument");
  if (auto* p = std::any_cast<V>(a)) return *p;
  if constexpr (std::is_arithmetic_v<V>) {
    if (auto* p = std::any_cast<int>(a)) return static_cast<V>(*p);
    if (auto* p = std::any_cast<float>(a)) return static_cast<V>(*p);
    if (auto* p = std::any_cast<double>(a)) return static_cast<V>(*p);
  }
  throw BindingError("message argument of the wrong type");
}
}  // namespace detail

template <class T>
class TypeBinder {
 public:
  explicit TypeBinder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBinder& Field(const std::string& name, M T::*member);
  template <class G>
  TypeBinder& ReadOnly(const std::string& name, G getter);
  template <class G, class S>
  TypeBinder& Property(const std::string& name, G getter, S setter);
  template <class C, class R, class... A>
  requires std::is_base_of_v<C, T> TypeBinder& Op(const std::string& name, R (C::*method)(A...));
  // Any callable taking the component first.
  template <class R, class... A>
  TypeBinder& OpFn(const std::string& name, std::function<R(T&, A...)> fn);
  template <class C, class R, class... A>
  requires std::is_base_of_v<C, T> TypeBinder& Op(const std::string& name, R (C::*method)(A...) const);

 private:
  template <class R, class... A, size_t... I>
  static Json Invoke(T& self, const std::function<R(T&, A...)>& fn, const Json& args, std::index_sequence<I...>);
  TypeInfo& info_;
};

template <class T, class BASE>
const TypeInfo& TypeInfo::Make(const char* name, uint8_t phases) {
  auto* info = new TypeInfo();  // lives for the whole run, like the class it describes
  info->name_ = name;
  info->phases_ = phases;
  if constexpr (!std::is_same_v<T, BASE>) info->base_ = &BASE::StaticType();
  TypeBinder<T> binder(*info);
  // Only a class's own Bind takes a TypeBinder<T>; the base's table is reached through base_.
  if constexpr (requires { T::Bind(binder); }) T::Bind(binder);
  return *info;
}

}  // namespace mech
