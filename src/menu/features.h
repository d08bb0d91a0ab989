#pragma once
// A form's stat and price table, one entry per skin: the fill (0 to 1) of each of the four stat
// bars, and the price in coins.
#include <vector>

#include "platform/core/binding.h"
#include "platform/core/binding_json.h"

namespace mech {

struct Features {
  std::vector<float> health, power, range, damage;
  std::vector<int> price;
};

// {"health": [...], "power": [...], "range": [...], "damage": [...], "price": [...]}
template <>
struct Convert<Features> {
  static Json To(const Features& f) {
    return Json{{"health", ToJson(f.health)},
                {"power", ToJson(f.power)},
                {"range", ToJson(f.range)},
                {"damage", ToJson(f.damage)},
                {"price", ToJson(f.price)}};
  }
  static Features From(const Json& j) {
    if (!j.is_object()) throw BindingError("expected {\"health\": [...], ..., \"price\": [...]}");
    Features f;
    auto read = [&j](const char* key, auto& out) {
      if (j.contains(key)) out = FromJson<std::remove_reference_t<decltype(out)>>(j[key]);
    };
    read("health", f.health);
    read("power", f.power);
    read("range", f.range);
    read("damage", f.damage);
    read("price", f.price);
    return f;
  }
};

}  // namespace mech
