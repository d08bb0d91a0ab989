/*
 * Answers gameplay's input queries by name and accepts raw input from whoever feeds it, both
 * through the shared InputState. Key names are first reduced to one canonical spelling and then to
 * a switch id, so reading and feeding meet at the same switch. Pointer, motion and scroll are fed
 * into pending fields, while the getters read separate current ones. Axis reads consult the
 * overrides before the device.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/input/input_state.h"
#include "platform/input/look_settings.h"

namespace mech {

namespace {
// "Left Shift", "left_shift" and "LEFTSHIFT" all become "leftshift". The cast to unsigned char
// matters because tolower is undefined for negative char values.
std::string Fold(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '_') out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

// Maps folded spellings to canonical names, built once on first use. Keys written in directly,
// such as the aliases below, must already be in folded form or no lookup will find them.
const std::map<std::string, std::string>& KeyTable() {
  static const std::map<std::string, std::string> table = [] {
    std::map<std::string, std::string> t;
    auto add = [&](const std::string& canonical) { t[Fold(canonical)] = canonical; };
    for (const char* k : {"Space",     "Escape",     "Return",      "Tab",          "BackQuote", "Backspace", "Delete",
                          "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt",   "RightAlt",  "UpArrow",
                          "DownArrow", "LeftArrow",  "RightArrow",  "Mouse0",       "Mouse1",    "Mouse2"})
      add(k);
    for (char c = 'A'; c <= 'Z'; c++) add(std::string(1, c));
    for (char c = '0'; c <= '9'; c++) {
      add(std::string(1, c));
      // "Alpha1" and "1" both name the key "1".
      t["alpha" + std::string(1, c)] = std::string(1, c);
    }
    for (int i = 1; i <= 12; i++) add("F" + std::to_string(i));
    // Game-controller buttons, fed by the window backend and bound like keys.
    for (const char* k :
         {"PadA", "PadB", "PadX", "PadY", "PadLeftShoulder", "PadRightShoulder", "PadLeftTrigger", "PadRightTrigger",
          "PadLeftStick", "PadRightStick", "PadBack", "PadStart", "PadUp", "PadDown", "PadLeft", "PadRight"})
      add(k);
    t["enter"] = "Return";
    t["esc"] = "Escape";
    t["up"] = "UpArrow";
    t["down"] = "DownArrow";
    t["left"] = "LeftArrow";
    t["right"] = "RightArrow";
    t["leftctrl"] = "LeftControl";
    t["rightctrl"] = "RightControl";
    return t;
  }();
  return table;
}

// Mouse buttons answer to key names too, so a binding can name either.
std::string SwitchId(const std::string& canonical) { return SwitchIdOfKey(canonical); }

// An unknown name is reported and reads as a switch that is neither held, down nor up.
SwitchState Key(const std::string& name) {
  std::string canonical = Input::KeyName(name);
  if (canonical.empty()) {
    ReportUnknown("key", name);
    return {};
  }
  return GlobalInput().device.Switch(SwitchId(canonical));
}

float AxisOf(const std::string& name, bool raw) {
  InputState& s = GlobalInput();
  // An override is checked first, so it hides the real devices and also works for axis names the
  // device doesn't know.
  if (auto it = s.overrides.find(name); it != s.overrides.end()) return it->second;
  bool known = false;
  float v = s.device.Axis(name, raw, &known);
  if (!known) ReportUnknown("axis", name);
  return v;
}
}  // namespace

std::string Input::KeyName(const std::string& name) {
  auto it = KeyTable().find(Fold(name));
  return it == KeyTable().end() ? std::string() : it->second;
}

bool Input::GetKey(const std::string& name) { return Key(name).held; }
bool Input::GetKeyDown(const std::string& name) { return Key(name).down; }
bool Input::GetKeyUp(const std::string& name) { return Key(name).up; }
float Input::GetAxis(const std::string& name) { return AxisOf(name, false); }
float Input::GetAxisRaw(const std::string& name) { return AxisOf(name, true); }
// Unlike keys, an unknown button isn't reported: it reads as released, since any name may be fed
// later. The true counts mouse buttons as sources.
bool Input::GetButton(const std::string& name) { return GlobalInput().device.Button(name, true).held; }
bool Input::GetButtonDown(const std::string& name) { return GlobalInput().device.Button(name, true).down; }
bool Input::GetButtonUp(const std::string& name) { return GlobalInput().device.Button(name, true).up; }

static std::string MouseId(int button) { return "mouse" + std::to_string(button); }
bool Input::GetMouseButton(int b) { return GlobalInput().device.Switch(MouseId(b)).held; }
bool Input::GetMouseButtonDown(int b) { return GlobalInput().device.Switch(MouseId(b)).down; }
bool Input::GetMouseButtonUp(int b) { return GlobalInput().device.Switch(MouseId(b)).up; }
Vec3 Input::mousePosition() { return {GlobalInput().pointer, 0.0f}; }
Vec2 Input::mouseScrollDelta() { return GlobalInput().scroll; }
bool Input::anyKey() { return GlobalInput().device.AnyHeld(); }
std::string Input::ControlDown() {
  std::string id = GlobalInput().device.PhysicalDown();
  // Undoes SwitchIdOfKey: "mouse1" becomes "Mouse1", the spelling KeyName accepts. Other ids are
  // already canonical names.
  if (id.rfind("mouse", 0) == 0) return "Mouse" + id.substr(5);
  return id;
}
bool Input::anyKeyDown() { return GlobalInput().device.AnyDown(); }

void Input::FeedKey(const std::string& name, bool down) {
  std::string canonical = KeyName(name);
  if (canonical.empty()) {
    ReportUnknown("key", name);
    return;
  }
  EnsureInputSystem();
  GlobalInput().device.Queue(SwitchId(canonical), down);
}

void Input::FeedButton(const std::string& name, bool down) {
  EnsureInputSystem();
  // The prefix keeps button names apart from keys: a button called "Space" is not the Space key.
  GlobalInput().device.Queue("button:" + name, down);
}

void Input::FeedMouseButton(int button, bool down) {
  EnsureInputSystem();
  GlobalInput().device.Queue(MouseId(button), down);
}

void Input::FeedPointer(float x, float y) {
  EnsureInputSystem();
  // A position replaces the pending one, so the last feed wins; motion and scroll add up instead,
  // and motions of 3 and 2 pixels count as 5.
  GlobalInput().pendingPointer = {x, y};
}

void Input::FeedPointerMotion(float dx, float dy) {
  EnsureInputSystem();
  GlobalInput().pendingMotion += Vec2(dx, dy);
}

void Input::FeedScroll(float dx, float dy) {
  EnsureInputSystem();
  GlobalInput().pendingScroll += Vec2(dx, dy);
}

void Input::FeedGamepadAxis(GamepadAxis axis, float value) {
  EnsureInputSystem();
  // The enum value is the array index, so the order of GamepadAxis has to match what reads this
  // array.
  GlobalInput().gamepad[static_cast<int>(axis)] = std::clamp(value, -1.0f, 1.0f);
}

void Input::SetAxisOverride(const std::string& name, float value) {
  EnsureInputSystem();
  GlobalInput().overrides[name] = value;
}

void Input::ClearAxisOverride(const std::string& name) { GlobalInput().overrides.erase(name); }

void Input::ReleaseAll() {
  InputState& s = GlobalInput();
  s.device.ReleaseAll();
  s.touch.ReleaseAll();
  // Stick and trigger values stay until fed again, so without this a deflected stick would keep
  // its value after the release.
  std::fill(std::begin(s.gamepad), std::end(s.gamepad), 0.0f);
}

void Input::ResetInputAxes() {
  InputState& s = GlobalInput();
  // Overrides go too, which ReleaseAll leaves in place; the touch and gamepad state is not touched
  // here.
  s.overrides.clear();
  s.device.ReleaseAll();
}

LookSettings& LookSettings::Current() {
  // One instance for the whole program, created on the first call.
  static LookSettings settings;
  return settings;
}

}  // namespace mech
