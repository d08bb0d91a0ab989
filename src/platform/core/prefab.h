#pragma once
// Templates are builder functions: creating from one builds a fresh hierarchy under a new root,
// places it and then activates it, so that Awake and OnEnable see the finished object.
#include <functional>
#include <string>

namespace mech {

class GameObject;

struct Prefab {
  std::string name;
  std::function<void(GameObject& root)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace mech
