#pragma once
// One source of player input turned into per-frame states: switches (keys, mouse buttons, fed
// buttons) that went down, are held or went up in this frame; the standard buttons and axes made
// from them; analog axes. Events are queued as they arrive and take effect together at the start
// of the next frame, so every reader in a frame sees the same states. The keyboard-and-mouse side
// and the on-screen touch layer are two of these.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace mech {

struct SwitchState {
  bool held = false;
  bool down = false;  // went down in this frame
  bool up = false;    // went up in this frame
};

// Ids of switches: key names ("Space", "A"), "mouse0".."mouse2", "button:<name>" for fed buttons.
// The switch id of a canonical key name ("Mouse1" is "mouse1", a key is itself).
std::string SwitchIdOfKey(const std::string& canonical);

class InputDevice {
 public:
  InputDevice() = default;
  // Bound: the names KeyBindings' actions read (keys, buttons, axis directions) answer from the
  // controls bound to those actions instead of from the switches of the same name. The keyboard
  // and mouse side is bound; the on-screen layer presses the read names themselves.
  explicit InputDevice(bool bound) : bound_(bound) {}

  void Queue(const std::string& id, bool down) { events_.emplace_back(id, down); }
  void SetAnalog(const std::string& axis, float value) { analog_[axis] = value; }
  void BeginFrame(double realDelta);
  void ReleaseAll();  // every held switch goes up next frame; analog axes and smoothing return to 0
  void Clear();

  SwitchState Switch(const std::string& id) const;
  // A standard or fed button; without the mouse when the pointer is busy with on-screen controls.
  SwitchState Button(const std::string& name, bool withMouse) const;
  // Known axes: "Horizontal", "Vertical" (keys, smoothed, and analog), "Mouse X", "Mouse Y",
  // "Mouse ScrollWheel", and any analog axis set by name. `known` tells whether the name is one.
  float Axis(const std::string& name, bool raw, bool* known = nullptr) const;
  bool AnyHeld() const;
  bool AnyDown() const;
  // The id of a physical switch (key, mouse button, controller button) that went down in this
  // frame, whatever it is bound to; "" when none did. For a settings page waiting for a control.
  std::string PhysicalDown() const;

  void SetPointerDelta(float dx, float dy) { pointerDelta_[0] = dx, pointerDelta_[1] = dy; }
  void SetScroll(float dy) { scroll_ = dy; }

  // Tuning of the key axes: units per second towards the pressed direction, and back to rest
  // (a third of a second from rest to full).
  float sensitivity = 3.0f;
  float gravity = 3.0f;

 private:
  struct Derived {
    SwitchState withMouse, withoutMouse;
  };
  void DeriveBound();
  void DeriveButtons();
  void SmoothAxes(double dt);
  SwitchState Physical(const std::string& id) const;
  const Derived* BoundState(const std::string& reads) const;
  bool AxisDirectionHeld(const std::string& axis, bool positive, const std::vector<std::string>& keys) const;

  bool bound_ = false;
  std::map<std::string, Derived> boundStates_;  // by what the action reads ("Space", "button:Fire1")

  std::vector<std::pair<std::string, bool>> events_;
  std::map<std::string, SwitchState> switches_;
  std::map<std::string, Derived> buttons_;
  std::map<std::string, float> analog_;
  std::map<std::string, float> smoothed_;
  float pointerDelta_[2] = {0, 0};
  float scroll_ = 0.0f;
};

}  // namespace mech
