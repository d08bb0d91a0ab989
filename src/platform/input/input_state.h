#pragma once
// The process-wide input record behind Input and TouchControls. Each engine's InputSystem
// starts it afresh, so one test's keys never leak into the next.
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/core/math.h"
#include "platform/input/input_device.h"
#include "platform/ui/sprite.h"

namespace mech {

struct InputState {
  InputDevice device{true};  // keyboard, mouse, game controllers, fed buttons; read through KeyBindings
  InputDevice touch;         // on-screen controls
  std::map<std::string, float> overrides;
  Vec2 pointer{0.0f}, pendingPointer{0.0f};
  Vec2 scroll{0.0f}, pendingScroll{0.0f};
  float gamepad[6] = {0, 0, 0, 0, 0, 0};
  std::set<std::string> reportedUnknown;
  bool touchActive = false;
  bool touchLayerShown = false;  // a touch came after the last keyboard, mouse or controller use
  std::string touchLayout;
  bool cursorWanted = false;
  std::set<std::string> cursorHolds;  // screens that keep the pointer free
  Vec2 pendingMotion{0.0f};           // relative mouse motion while the pointer is captured
  Sprite jumpSprite, slamSprite;

  void Reset() { *this = InputState(); }
  void BeginFrame(double realDelta);
};

InputState& GlobalInput();
// Makes sure the current engine (if any) runs an InputSystem, so fed events become frame states.
void EnsureInputSystem();
// Logs once per name that a key or axis name is not known.
void ReportUnknown(const std::string& kind, const std::string& name);

}  // namespace mech
