#pragma once
// The player's keyboard, mouse and game controller as gameplay reads them, by name. States change
// once a frame (in the input phase): GetKeyDown is true only in the frame a key went down,
// GetKey while it is held, GetKeyUp only in the frame it went up.
//
// Key names: "Space", "Escape", "Return", "Tab", "Backspace", "LeftShift", "RightShift",
// "LeftControl", "RightControl", "LeftAlt", "RightAlt", "A".."Z", "0".."9", "UpArrow",
// "DownArrow", "LeftArrow", "RightArrow", "F1".."F12", "Mouse0".."Mouse2", and the game
// controller's buttons "PadA", "PadB", "PadX", "PadY", "PadLeftShoulder", "PadRightShoulder",
// "PadLeftTrigger", "PadRightTrigger", "PadLeftStick", "PadRightStick" (stick presses), "PadBack",
// "PadStart", "PadUp", "PadDown", "PadLeft", "PadRight" (the d-pad). Matching ignores case and
// spaces ("left shift" is "LeftShift").
// Names an action of KeyBindings reads answer from the controls bound to that action (key_bindings.h).
// Buttons: "Fire1" (left mouse, LeftControl), "Fire2" (right mouse, LeftAlt), "Fire3" (middle
// mouse, LeftShift), "Jump" (Space), "Submit" (Return), "Cancel" (Escape), and any name fed.
// Axes: "Horizontal" (A/D, arrows, left stick), "Vertical" (S/W, arrows, left stick),
// "Mouse X", "Mouse Y", "Mouse ScrollWheel", "RightStickX", "RightStickY", "LeftTrigger",
// "RightTrigger".
#include <string>

#include "platform/core/math.h"

namespace mech {

enum class GamepadAxis { LeftStickX, LeftStickY, RightStickX, RightStickY, LeftTrigger, RightTrigger };

class Input {
 public:
  static bool GetKey(const std::string& name);
  static bool GetKeyDown(const std::string& name);
  static bool GetKeyUp(const std::string& name);
  static float GetAxis(const std::string& name);     // keys smoothed towards ±1 and back
  static float GetAxisRaw(const std::string& name);  // keys as -1, 0 or 1
  static bool GetButton(const std::string& name);
  static bool GetButtonDown(const std::string& name);
  static bool GetButtonUp(const std::string& name);
  static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec3 mousePosition();  // pixels, origin bottom-left (z is 0)
  static Vec2 mouseScrollDelta();
  static bool anyKey();
  static bool anyKeyDown();
  // A control that went down in this frame as a key name ("G", "Mouse1", "PadX"), read past the
  // bindings; "" when none did. For rebinding: what the player pressed, not what it does.
  static std::string ControlDown();
  // The canonical spelling of a key name, or "" when it is not a key.
  static std::string KeyName(const std::string& name);

  // ---- feeding: the window backend, the automation driver and tests
  static void FeedKey(const std::string& name, bool down);
  static void FeedButton(const std::string& name, bool down);
  static void FeedMouseButton(int button, bool down);
  static void FeedPointer(float x, float y);  // bottom-left origin
  // Motion of a captured pointer (pixels, right and up positive): "Mouse X" and "Mouse Y" move,
  // mousePosition does not.
  static void FeedPointerMotion(float dx, float dy);
  static void FeedScroll(float dx, float dy);
  static void FeedGamepadAxis(GamepadAxis axis, float value);  // sticks: right and up are positive
  // The automation driver's axis: reads as exactly this value until set again or cleared.
  static void SetAxisOverride(const std::string& name, float value);
  static void ClearAxisOverride(const std::string& name);
  // Window focus lost: everything held goes up in the next frame.
  static void ReleaseAll();
  static void ResetInputAxes();
};

}  // namespace mech
