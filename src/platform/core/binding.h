#pragma once
// Binding: each component type registers its public fields and operations by name once, in a
// static Bind function. The automation driver, messages sent by name ("ApplyDamage", "OnDead"),
// animation events and diagnostics all read that table.
#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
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
#define MECH_ENUM_NAMES(E, ...)                                             \
  template <>                                                               \
  struct mech::EnumNames<E> {                                               \
    static constexpr bool known = true;                                     \
    static constexpr std::array names{__VA_ARGS__};                         \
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

template <class T>
Json ToJson(const T& v) {
  return Convert<std::remove_cvref_t<T>>::To(v);
}
template <class T>
T FromJson(const Json& j) {
  return Convert<std::remove_cvref_t<T>>::From(j);
}

template <class T>
  requires std::is_arithmetic_v<T>
struct Convert<T> {
  static Json To(T v) { return v; }
  static T From(const Json& j) {
    if constexpr (std::is_same_v<T, bool>) {
      if (!j.is_boolean()) throw BindingError("expected a boolean");
      return j.get<bool>();
    } else {
      if (!j.is_number()) throw BindingError("expected a number");
      return j.get<T>();
    }
  }
};
template <>
struct Convert<std::string> {
  static Json To(const std::string& v) { return v; }
  static std::string From(const Json& j) {
    if (!j.is_string()) throw BindingError("expected a text");
    return j.get<std::string>();
  }
};
template <class E>
  requires std::is_enum_v<E>
struct Convert<E> {
  static Json To(E v) {
    if constexpr (EnumNames<E>::known) return EnumName(v);
    return static_cast<int>(v);
  }
  // Only members come in: a value past the last member indexes past tables kept per member.
  static E From(const Json& j) {
    static_assert(EnumNames<E>::known, "declare MECH_ENUM_NAMES for an enum that is read from outside");
    const auto& names = EnumNames<E>::names;
    if (j.is_number_integer()) {
      bool member = j.is_number_unsigned() ? j.get<uint64_t>() < names.size()
                                           : j.get<int64_t>() >= 0 && j.get<int64_t>() < static_cast<int64_t>(names.size());
      if (member) return static_cast<E>(j.get<int64_t>());
      throw BindingError(j.dump() + " is not a member (0 to " + std::to_string(names.size() - 1) + ")");
    }
    if (j.is_string()) {
      for (size_t i = 0; i < names.size(); i++)
        if (j.get_ref<const std::string&>() == names[i]) return static_cast<E>(i);
      throw BindingError("\"" + j.get<std::string>() + "\" is not a member");
    }
    throw BindingError("expected an enum member");
  }
};
template <>
struct Convert<Vec2> {
  static Json To(const Vec2& v) { return Json::array({v.x, v.y}); }
  static Vec2 From(const Json& j) {
    if (!j.is_array() || j.size() != 2) throw BindingError("expected [x, y]");
    return {j[0].get<float>(), j[1].get<float>()};
  }
};
template <>
struct Convert<Vec3> {
  static Json To(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
  static Vec3 From(const Json& j) {
    if (!j.is_array() || j.size() != 3) throw BindingError("expected [x, y, z]");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  }
};
template <>
struct Convert<Vec4> {
  static Json To(const Vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
  static Vec4 From(const Json& j) {
    if (!j.is_array() || j.size() != 4) throw BindingError("expected [x, y, z, w]");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
  }
};
template <class T>
struct Convert<std::vector<T>> {
  static Json To(const std::vector<T>& v) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(ToJson(e));
    return a;
  }
  static std::vector<T> From(const Json& j) {
    if (!j.is_array()) throw BindingError("expected a list");
    std::vector<T> v;
    for (const auto& e : j) v.push_back(FromJson<T>(e));
    return v;
  }
};

Json ComponentRefToJson(const Component* c);
template <class T>
struct Convert<Ref<T>> {
  static Json To(const Ref<T>& r) {
    if constexpr (std::is_same_v<T, GameObject>) return ObjectToJson(r.get());
    else return ComponentRefToJson(r.get());
  }
  static Ref<T> From(const Json& j);
};
template <class T>
struct Convert<T*> {
  static Json To(T* p) { return Convert<Ref<T>>::To(Ref<T>(p)); }
  static T* From(const Json& j) { return Convert<Ref<T>>::From(j).get(); }
};

// Types the automation driver can pass in and read back; other operation arguments (records
// carried by messages) are reachable by message only.
template <class T>
concept JsonConvertible = requires(const Json& j, const T& v) {
  { Convert<std::remove_cvref_t<T>>::From(j) };
  { Convert<std::remove_cvref_t<T>>::To(v) };
};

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

// A conversion whose error names the field it was meant for.
template <class T>
T NamedFromJson(const std::string& field, const Json& j) {
  try {
    return FromJson<T>(j);
  } catch (const BindingError& e) {
    throw BindingError(field + ": " + e.what());
  }
}

template <class T>
class TypeBinder {
 public:
  explicit TypeBinder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBinder& Field(const std::string& name, M T::*member) {
    info_.fields_[name] = FieldBinding{
        [member](Component& c) { return ToJson(static_cast<T&>(c).*member); },
        [member, name](Component& c, const Json& j) { static_cast<T&>(c).*member = NamedFromJson<M>(name, j); }};
    return *this;
  }

  template <class G>
  TypeBinder& ReadOnly(const std::string& name, G getter) {
    info_.fields_[name] = FieldBinding{[getter](Component& c) { return ToJson(getter(static_cast<T&>(c))); }, {}};
    return *this;
  }

  template <class G, class S>
  TypeBinder& Property(const std::string& name, G getter, S setter) {
    using V = std::remove_cvref_t<decltype(getter(std::declval<T&>()))>;
    info_.fields_[name] = FieldBinding{
        [getter](Component& c) { return ToJson(getter(static_cast<T&>(c))); },
        [setter, name](Component& c, const Json& j) { setter(static_cast<T&>(c), NamedFromJson<V>(name, j)); }};
    return *this;
  }

  template <class C, class R, class... A>
    requires std::is_base_of_v<C, T>
  TypeBinder& Op(const std::string& name, R (C::*method)(A...)) {
    return OpFn<R, A...>(name, std::function<R(T&, A...)>(
                                   [method](T& self, A... a) -> R { return (self.*method)(std::forward<A>(a)...); }));
  }

  // Any callable taking the component first.
  template <class R, class... A>
  TypeBinder& OpFn(const std::string& name, std::function<R(T&, A...)> fn) {
    OpBinding op;
    op.arity = sizeof...(A);
    op.call = [fn, name](Component& c, const Json& args) -> Json {
      if (!args.is_array() || args.size() != sizeof...(A))
        throw BindingError("expected " + std::to_string(sizeof...(A)) + " argument(s)");
      if constexpr ((JsonConvertible<A> && ...) && (std::is_void_v<R> || JsonConvertible<R>)) {
        return Invoke(static_cast<T&>(c), fn, args, std::index_sequence_for<A...>{});
      } else {
        throw BindingError(name + " takes a record that only messages can carry");
      }
    };
    op.message = [fn](Component& c, const std::any* arg) {
      T& self = static_cast<T&>(c);
      if constexpr (sizeof...(A) == 0) {
        fn(self);
      } else if constexpr (sizeof...(A) == 1) {
        fn(self, detail::ArgFromAny<A...>(arg));
      } else {
        throw BindingError("a message carries at most one argument");
      }
    };
    info_.ops_[name] = std::move(op);
    return *this;
  }

  template <class C, class R, class... A>
    requires std::is_base_of_v<C, T>
  TypeBinder& Op(const std::string& name, R (C::*method)(A...) const) {
    return OpFn<R, A...>(name, std::function<R(T&, A...)>(
                                   [method](T& self, A... a) -> R { return (self.*method)(std::forward<A>(a)...); }));
  }

 private:
  template <class R, class... A, size_t... I>
  static Json Invoke(T& self, const std::function<R(T&, A...)>& fn, const Json& args, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
      fn(self, FromJson<std::remove_cvref_t<A>>(args[I])...);
      return nullptr;
    } else {
      return ToJson(fn(self, FromJson<std::remove_cvref_t<A>>(args[I])...));
    }
  }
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
