/*
 * Converts values between C++ and JSON through specialisations of Convert, and uses them to build
 * the entries that TypeBinder puts into a TypeInfo. Field, ReadOnly and Property store a getter
 * and, where writing is allowed, a setter. Both Op overloads wrap a method and hand it to OpFn,
 * which stores one route for JSON arguments and one for messages. The JSON route goes on through
 * Invoke, which converts the arguments, runs the function and converts its result.
 */
#pragma once
// The whole of JSON and what turns values into it and back: the conversions of every bindable
// type and the bodies of the binder. Include it where a Bind is defined or JSON values are built,
// read or printed; headers that only pass JSON along need binding.h alone.
#include <nlohmann/json.hpp>

#include "platform/core/binding.h"
#include "platform/core/game_object.h"

namespace mech {

// Strips const and references so that a single Convert specialisation serves T, const T and T&
// alike.
template <class T>
Json ToJson(const T& v) {
  return Convert<std::remove_cvref_t<T>>::To(v);
}
// T cannot be deduced from the JSON argument, so callers have to name it.
template <class T>
T FromJson(const Json& j) {
  return Convert<std::remove_cvref_t<T>>::From(j);
}

template <class T>
requires std::is_arithmetic_v<T>
struct Convert<T> {
  static Json To(T v) { return v; }
  // Booleans and numbers do not mix: true is refused for an int, and 1 for a bool. A fraction read
  // into an integer type loses its decimals, so 2.7 becomes 2.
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
// Names and values are matched by index, so the enum has to count up from 0 in the order of its
// declared names. An enum without names can still be written, as a number, but reading one does
// not compile.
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
      // Unsigned input is compared as uint64_t, since a huge value read as int64_t could turn
      // negative and be misjudged. With four names, 0 to 3 pass while 4 and -1 are refused. A
      // number such as 2.0 is not stored as an integer and falls through to the last throw.
      bool member = j.is_number_unsigned()
                        ? j.get<uint64_t>() < names.size()
                        : j.get<int64_t>() >= 0 && j.get<int64_t>() < static_cast<int64_t>(names.size());
      if (member) return static_cast<E>(j.get<int64_t>());
      throw BindingError(j.dump() + " is not a member (0 to " + std::to_string(names.size() - 1) + ")");
    }
    if (j.is_string()) {
      // The text has to equal the declared name exactly, including upper and lower case.
      for (size_t i = 0; i < names.size(); i++)
        if (j.get_ref<const std::string&>() == names[i]) return static_cast<E>(i);
      throw BindingError("\"" + j.get<std::string>() + "\" is not a member");
    }
    throw BindingError("expected an enum member");
  }
};
// The count must be exact, here and for Vec3 and Vec4: a list of three is refused, not cut down to
// two.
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
// Elements go through their own Convert, so lists of references or of lists work too. If one
// element is refused, the exception discards the partly built list.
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

// A GameObject goes out as its path and active flag; a component adds its type name to those of
// its object.
template <class T>
struct Convert<Ref<T>> {
  static Json To(const Ref<T>& r) {
    if constexpr (std::is_same_v<T, GameObject>)
      return ObjectToJson(r.get());
    else
      return ComponentRefToJson(r.get());
  }
  static Ref<T> From(const Json& j);
};
// Raw pointers borrow the Ref conversion, so both forms read and write the same JSON.
template <class T>
struct Convert<T*> {
  static Json To(T* p) { return Convert<Ref<T>>::To(Ref<T>(p)); }
  static T* From(const Json& j) { return Convert<Ref<T>>::From(j).get(); }
};

// Types the automation driver can pass in and read back; other operation arguments (records
// carried by messages) are reachable by message only.
template <class T>
concept JsonConvertible = requires(const Json& j, const T& v) {
  {Convert<std::remove_cvref_t<T>>::From(j)};
  {Convert<std::remove_cvref_t<T>>::To(v)};
};

// A conversion whose error names the field it was meant for.
template <class T>
T NamedFromJson(const std::string& field, const Json& j) {
  // A text given to a numeric field called "speed" yields "speed: expected a number". Only
  // BindingError is reworded; other exceptions pass through unchanged.
  try {
    return FromJson<T>(j);
  } catch (const BindingError& e) {
    throw BindingError(field + ": " + e.what());
  }
}

// JSON null gives an empty reference. Otherwise the object is resolved first. For a component, the
// one named by "type" is preferred if it really is a T; with no name, or one that does not fit,
// GetComponent<T> chooses.
template <class T>
Ref<T> Convert<Ref<T>>::From(const Json& j) {
  if (j.is_null()) return {};
  GameObject* go = ObjectFromJson(j);
  if constexpr (std::is_same_v<T, GameObject>) {
    return Ref<T>(go);
  } else {
    // ObjectFromJson has already thrown for anything but a JSON object, so looking up a key is
    // valid here.
    if (j.contains("type") && j["type"].is_string()) {
      auto* c = dynamic_cast<T*>(FindComponentByType(*go, j["type"].get<std::string>()));
      if (c) return Ref<T>(c);
    }
    T* c = go->GetComponent<T>();
    if (!c) throw BindingError("object " + go->Path() + " has no such component");
    return Ref<T>(c);
  }
}

// Captures a pointer to member, not an address, so one entry serves all instances of T. The cast
// to T& is unchecked: the component passed in must be a T, which holds when the entry was found
// through that component's own type.
template <class T>
template <class M>
TypeBinder<T>& TypeBinder<T>::Field(const std::string& name, M T::*member) {
  // The conversion finishes before the assignment, so a refused value leaves the field as it was.
  info_.fields_[name] = FieldBinding{
      [member](Component& c) { return ToJson(static_cast<T&>(c).*member); },
      [member, name](Component& c, const Json& j) { static_cast<T&>(c).*member = NamedFromJson<M>(name, j); }};
  return *this;
}

template <class T>
template <class G>
TypeBinder<T>& TypeBinder<T>::ReadOnly(const std::string& name, G getter) {
  // The empty setter is the read-only mark. Calling it would throw std::bad_function_call, so test
  // it before writing.
  info_.fields_[name] = FieldBinding{[getter](Component& c) { return ToJson(getter(static_cast<T&>(c))); }, {}};
  return *this;
}

// The type to read is the getter's result without const and reference: a getter that returns const
// std::string& makes the setter receive a std::string.
template <class T>
template <class G, class S>
TypeBinder<T>& TypeBinder<T>::Property(const std::string& name, G getter, S setter) {
  using V = std::remove_cvref_t<decltype(getter(std::declval<T&>()))>;
  info_.fields_[name] = FieldBinding{
      [getter](Component& c) { return ToJson(getter(static_cast<T&>(c))); },
      [setter, name](Component& c, const Json& j) { setter(static_cast<T&>(c), NamedFromJson<V>(name, j)); }};
  return *this;
}

// C may be a base of T, so inherited methods can be bound as well. The forward moves by-value
// arguments on and keeps references as references.
template <class T>
template <class C, class R, class... A>
requires std::is_base_of_v<C, T> TypeBinder<T>
&TypeBinder<T>::Op(const std::string& name, R (C::*method)(A...)) {
  return OpFn<R, A...>(name, std::function<R(T&, A...)>(
                                 [method](T& self, A... a) -> R { return (self.*method)(std::forward<A>(a)...); }));
}

template <class T>
template <class R, class... A>
TypeBinder<T>& TypeBinder<T>::OpFn(const std::string& name, std::function<R(T&, A...)> fn) {
  OpBinding op;
  op.arity = sizeof...(A);
  op.call = [fn, name](Component& c, const Json& args) -> Json {
    // Has to come before Invoke, which indexes args by parameter position and relies on the length
    // being right.
    if (!args.is_array() || args.size() != sizeof...(A))
      throw BindingError("expected " + std::to_string(sizeof...(A)) + " argument(s)");
    // Decided at compile time: an operation whose types have no Convert still compiles and stays
    // available to messages, but its JSON route throws.
    if constexpr ((JsonConvertible<A> && ...) && (std::is_void_v<R> || JsonConvertible<R>)) {
      return Invoke(static_cast<T&>(c), fn, args, std::index_sequence_for<A...>{});
    } else {
      throw BindingError(name + " takes a record that only messages can carry");
    }
  };
  op.message = [fn](Component& c, const std::any* arg) {
    T& self = static_cast<T&>(c);
    // With no parameters, an argument that comes along is ignored. With one, ArgFromAny extracts
    // it, so an int 5 reaches a float parameter as 5.0. With more, sending the message throws.
    if constexpr (sizeof...(A) == 0) {
      fn(self);
    } else if constexpr (sizeof...(A) == 1) {
      fn(self, detail::ArgFromAny<A...>(arg));
    } else {
      throw BindingError("a message carries at most one argument");
    }
  };
  // Binding the same name again in one type replaces the earlier entry, overloads included.
  info_.ops_[name] = std::move(op);
  return *this;
}

// A pointer to a const method is a type of its own, so it needs this second overload.
template <class T>
template <class C, class R, class... A>
requires std::is_base_of_v<C, T> TypeBinder<T>
&TypeBinder<T>::Op(const std::string& name, R (C::*method)(A...) const) {
  return OpFn<R, A...>(name, std::function<R(T&, A...)>(
                                 [method](T& self, A... a) -> R { return (self.*method)(std::forward<A>(a)...); }));
}

// The index pack pairs each parameter with its position: for (int, Vec3), the arguments [3, [0, 1,
// 0]] are read as args[0] and args[1]. C++ leaves the order of these conversions open, so with two
// bad arguments either error may be the one reported. A void function answers null.
template <class T>
template <class R, class... A, size_t... I>
Json TypeBinder<T>::Invoke(T& self, const std::function<R(T&, A...)>& fn, const Json& args, std::index_sequence<I...>) {
  if constexpr (std::is_void_v<R>) {
    fn(self, FromJson<std::remove_cvref_t<A>>(args[I])...);
    return nullptr;
  } else {
    return ToJson(fn(self, FromJson<std::remove_cvref_t<A>>(args[I])...));
  }
}

}  // namespace mech
