#pragma once
// Turns the events fed since the previous frame into this frame's input states, at the start of
// the input phase (before Update). Created on first use of the input feed; one per engine.
#include "platform/core/engine.h"

namespace mech {

class InputSystem : public EngineSystem {
 public:
  static constexpr int kHookOrder = 0;
  explicit InputSystem(Engine& engine);
  ~InputSystem() override;

 private:
  Engine& engine_;
  int hook_;
};

}  // namespace mech
