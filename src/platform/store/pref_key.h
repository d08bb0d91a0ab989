#pragma once
// Names of the key families: a fixed prefix followed by decimal numbers with no separator, sign
// or leading zeros ("PlayerIndex" + form 1 + skin 0 is "PlayerIndex10"). Joining without a
// separator means ("PlayerIndex", 1, 0) and ("PlayerIndex", 10) name the same key; the game's
// families are laid out so that this never matters, and the names must stay as they are.
#include <string>
#include <string_view>

namespace mech {

template <typename... Numbers>
std::string PrefKey(std::string_view prefix, Numbers... numbers) {
  std::string key(prefix);
  ((key += std::to_string(numbers)), ...);
  return key;
}

}  // namespace mech
