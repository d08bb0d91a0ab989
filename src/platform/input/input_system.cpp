/*
 * Moves input gathered between frames into the one shared record that the rest of the input code
 * reads. Creating an InputSystem wipes that record and hooks its BeginFrame into the input phase,
 * so anything written before EnsureInputSystem creates one is lost. Each frame hands pointer,
 * scroll and pad values to the device first, then steps both devices.
 */
#include "platform/input/input_system.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/input/input_state.h"

namespace mech {

InputState& GlobalInput() {
  static InputState state;
  return state;
}

void EnsureInputSystem() {
  if (Engine* e = Engine::TryGet()) e->System<InputSystem>();
}

void ReportUnknown(const std::string& kind, const std::string& name) {
  if (GlobalInput().reportedUnknown.insert(kind + ":" + name).second)
    Log::Error("Input: no " + kind + " named \"" + name + "\"");
}

void InputState::BeginFrame(double realDelta) {
  // A captured pointer stays where it is and only reports motion.
  Vec2 delta = pendingPointer - pointer + pendingMotion;
  pointer = pendingPointer;
  pendingMotion = Vec2(0.0f);
  device.SetPointerDelta(delta.x, delta.y);
  scroll = pendingScroll;
  pendingScroll = Vec2(0.0f);
  device.SetScroll(scroll.y);
  // A stick at 0.18 reads as 0 and one at 0.19 passes unscaled; the triggers below skip this.
  auto dead = [](float v) { return std::abs(v) < 0.19f ? 0.0f : v; };
  device.SetAnalog("Horizontal", dead(gamepad[0]));
  device.SetAnalog("Vertical", dead(gamepad[1]));
  device.SetAnalog("RightStickX", dead(gamepad[2]));
  device.SetAnalog("RightStickY", dead(gamepad[3]));
  device.SetAnalog("LeftTrigger", gamepad[4]);
  device.SetAnalog("RightTrigger", gamepad[5]);
  device.BeginFrame(realDelta);
  touch.BeginFrame(realDelta);
}

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
  GlobalInput().Reset();
  hook_ = engine_.AddHook(Phase::Input, kHookOrder, [this] { GlobalInput().BeginFrame(engine_.time().realDelta); });
}

InputSystem::~InputSystem() {
  engine_.RemoveHook(hook_);
  GlobalInput().Reset();
}

}  // namespace mech
