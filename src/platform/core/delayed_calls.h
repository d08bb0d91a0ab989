#pragma once
// One-shot actions after a delay. They belong to no scene object: an action still fires after the
// object that scheduled it was deactivated, but never after the component that scheduled it (its
// owner, if given) is destroyed, so a scene load never runs the old scene's pending actions.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/ref.h"

namespace mech {

class DelayedCalls {
 public:
  // Real time unless told otherwise.
  uint64_t After(double seconds, std::function<void()> action, bool realTime = true, const Object* owner = nullptr);
  bool Kill(uint64_t id);
  bool IsPending(uint64_t id) const;
  void Run(double gameTime, double realTime);
  size_t count() const { return calls_.size(); }
  void Clear() { calls_.clear(); }

 private:
  struct Call {
    uint64_t id;
    double due;
    bool realTime;
    bool hasOwner;
    LifeRef owner;
    std::function<void()> action;
  };
  std::vector<Call> calls_;
  uint64_t nextId_ = 1;
};

}  // namespace mech
