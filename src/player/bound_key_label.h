#pragma once
// A text that shows the first control bound to an action ("1" on the robot's form button), and
// follows a rebind.
#include <string>

#include "platform/core/runtime.h"

namespace mech {

class BoundKeyLabel : public Behaviour {
  MECH_COMPONENT(BoundKeyLabel, Behaviour)

 public:
  BoundKeyLabel() = default;
  explicit BoundKeyLabel(std::string actionId) : action(std::move(actionId)) {}
  std::string action;

  // The short name of the action's first keyboard or mouse control ("" when it has none).
  static std::string ShortLabel(const std::string& action);
  void Update() override;
  static void Bind(TypeBinder<BoundKeyLabel>& b);

 private:
  uint64_t shownVersion_ = ~0ull;
};

}  // namespace mech
