#pragma once
// A list of actions set up by the scene and run in order, e.g. a button's onClick.
#include <functional>
#include <vector>

namespace mech {

class UiEvent {
 public:
  void AddListener(std::function<void()> action) { listeners_.push_back(std::move(action)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  void Invoke() const {
    // A copy: an action may change the list (a button that rewires itself).
    auto run = listeners_;
    for (auto& a : run)
      if (a) a();
  }

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace mech
