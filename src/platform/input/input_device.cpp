/*
 * Turns queued press and release events into held, down and up states for each frame, and derives
 * buttons, bound actions and key axes from them. BeginFrame does this in a fixed order: physical
 * switches first, then bindings, then buttons, which may copy a bound state, and last the axes,
 * which ask whether a direction is held. The queries afterwards only read the results. Buttons and
 * bound actions are kept in two variants, with and without mouse sources, so a caller can ignore
 * the mouse.
 */
#include "platform/input/input_device.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/input/key_bindings.h"

namespace mech {

namespace {
struct ButtonDef {
  const char* name;
  std::vector<std::string> keys;
  std::vector<std::string> mouse;
};
const std::vector<ButtonDef>& ButtonDefs() {
  static const std::vector<ButtonDef> defs = {
      {"Fire1", {"LeftControl"}, {"mouse0"}},
      {"Fire2", {"LeftAlt"}, {"mouse1"}},
      {"Fire3", {"LeftShift"}, {"mouse2"}},
      {"Jump", {"Space"}, {}},
      {"Submit", {"Return"}, {}},
      {"Cancel", {"Escape"}, {}},
  };
  return defs;
}
const ButtonDef* FindDef(const std::string& name) {
  for (const auto& d : ButtonDefs())
    if (name == d.name) return &d;
  return nullptr;
}
struct KeyAxis {
  const char* name;
  std::vector<std::string> negative, positive;
};
const std::vector<KeyAxis>& KeyAxes() {
  static const std::vector<KeyAxis> axes = {
      {"Horizontal", {"A", "LeftArrow"}, {"D", "RightArrow"}},
      {"Vertical", {"S", "DownArrow"}, {"W", "UpArrow"}},
  };
  return axes;
}
struct Sources {
  bool held = false, down = false, up = false;
  void Take(const SwitchState& s) {
    held |= s.held;
    down |= s.down;
    up |= s.up;
  }
  // A derived switch goes down when its first source does and up when its last one does.
  SwitchState After(const SwitchState& previous) const {
    SwitchState s;
    s.held = held;
    // A second source pressed while the first is held gives no new down, because the switch was
    // already held.
    s.down = down && !previous.held;
    // The s.down term covers a tap that starts and ends within one frame: previous.held is false,
    // yet both down and up are reported.
    s.up = up && !held && (previous.held || s.down);
    return s;
  }
};
}  // namespace

std::string SwitchIdOfKey(const std::string& canonical) {
  // "Mouse0" becomes "mouse0", the id under which mouse buttons are queued; other names are their
  // own ids.
  if (canonical.rfind("Mouse", 0) == 0) return "mouse" + canonical.substr(5);
  return canonical;
}

void InputDevice::BeginFrame(double realDelta) {
  // Derived buttons compare against how they were held at the end of the previous frame.
  for (auto& [id, s] : switches_) s.down = s.up = false;
  for (const auto& [id, down] : events_) {
    SwitchState& s = switches_[id];
    // Only real changes count, so a repeated press of a held switch gives no second down. A press
    // and release queued for the same frame leave down and up set with held false.
    if (down && !s.held) {
      s.held = true;
      s.down = true;
    } else if (!down && s.held) {
      s.held = false;
      s.up = true;
    }
  }
  events_.clear();
  if (bound_) DeriveBound();
  DeriveButtons();
  SmoothAxes(realDelta);
}

void InputDevice::DeriveBound() {
  const KeyBindings& table = KeyBindings::Current();
  std::map<std::string, std::array<Sources, 2>> sources;  // with the mouse, without it
  for (const InputAction& a : table.actions()) {
    // Actions with the same reads share one entry, so their controls act as alternatives for a
    // single switch.
    auto& s = sources[a.reads];
    // A button fed by name (the automation driver's) still presses it.
    if (a.reads.rfind("button:", 0) == 0)
      for (Sources& each : s) each.Take(Physical(a.reads));
    for (const std::string& control : table.Controls(a.id)) {
      std::string id = SwitchIdOfKey(control);
      SwitchState state = Physical(id);
      s[0].Take(state);
      if (id.rfind("mouse", 0) != 0) s[1].Take(state);
    }
  }
  // Built aside because BoundState still has to return last frame's states for the comparison.
  // Swapping the map in afterwards also drops entries that no action reads any more.
  std::map<std::string, Derived> next;
  for (const auto& [reads, s] : sources) {
    const Derived* previous = BoundState(reads);
    Derived d;
    d.withMouse = s[0].After(previous ? previous->withMouse : SwitchState{});
    d.withoutMouse = s[1].After(previous ? previous->withoutMouse : SwitchState{});
    next[reads] = d;
  }
  boundStates_ = std::move(next);
}

// Null means that bindings are off or no action reads this id; callers then fall back to the
// physical switches or built-in keys.
const InputDevice::Derived* InputDevice::BoundState(const std::string& reads) const {
  if (!bound_) return nullptr;
  auto it = boundStates_.find(reads);
  return it == boundStates_.end() ? nullptr : &it->second;
}

SwitchState InputDevice::Physical(const std::string& id) const {
  auto it = switches_.find(id);
  return it == switches_.end() ? SwitchState{} : it->second;
}

bool InputDevice::AxisDirectionHeld(const std::string& axis, bool positive,
                                    const std::vector<std::string>& keys) const {
  // A bound direction replaces the built-in keys entirely; the keys argument counts only when
  // there is no binding.
  if (const Derived* d = BoundState("axis:" + axis + (positive ? "+" : "-"))) return d->withMouse.held;
  for (const auto& k : keys)
    if (Physical(k).held) return true;
  return false;
}

void InputDevice::DeriveButtons() {
  std::vector<std::string> names;
  for (const auto& d : ButtonDefs()) names.emplace_back(d.name);
  // Buttons fed by a name outside the built-in table join the list here; substr(7) cuts off
  // "button:".
  for (const auto& [id, _] : switches_)
    if (id.rfind("button:", 0) == 0 && !FindDef(id.substr(7))) names.push_back(id.substr(7));
  for (const auto& name : names) {
    const ButtonDef* def = FindDef(name);
    // Applies the same edge rules as Sources::After, to the built-in keys and the fed button.
    // previous is taken by value because the result overwrites the state it came from.
    auto derive = [&](bool withMouse, SwitchState previous) {
      std::vector<std::string> sources = {"button:" + name};
      if (def) {
        sources.insert(sources.end(), def->keys.begin(), def->keys.end());
        if (withMouse) sources.insert(sources.end(), def->mouse.begin(), def->mouse.end());
      }
      bool held = false, anyDown = false, anyUp = false;
      for (const auto& id : sources) {
        auto it = switches_.find(id);
        if (it == switches_.end()) continue;
        held |= it->second.held;
        anyDown |= it->second.down;
        anyUp |= it->second.up;
      }
      SwitchState s;
      s.held = held;
      s.down = anyDown && !previous.held;
      s.up = anyUp && !held && (previous.held || s.down);
      return s;
    };
    Derived& d = buttons_[name];
    // A bound button already had its edges worked out in DeriveBound, so it is copied whole and
    // the built-in keys are ignored.
    if (const Derived* bound = BoundState("button:" + name)) {
      d = *bound;
      continue;
    }
    d.withMouse = derive(true, d.withMouse);
    d.withoutMouse = derive(false, d.withoutMouse);
  }
}

void InputDevice::SmoothAxes(double dt) {
  for (const auto& axis : KeyAxes()) {
    // Opposite directions held together cancel to 0, and the value then falls back as if no key
    // were held.
    float raw = (AxisDirectionHeld(axis.name, true, axis.positive) ? 1.0f : 0.0f) -
                (AxisDirectionHeld(axis.name, false, axis.negative) ? 1.0f : 0.0f);
    float& v = smoothed_[axis.name];
    if (raw != 0.0f) {
      if (v * raw < 0.0f) v = 0.0f;  // a reversal snaps through zero
      // Moves towards ±1 without passing it: with a sensitivity of 3 and dt of 0.1, a held key
      // takes 0 to 0.3, and 0.9 to 1 rather than 1.2.
      v = raw > 0 ? std::min(raw, v + sensitivity * static_cast<float>(dt))
                  : std::max(raw, v - sensitivity * static_cast<float>(dt));
    } else {
      float step = gravity * static_cast<float>(dt);
      // The last partial step lands exactly on zero; subtracting a full step there would overshoot
      // and leave the value swinging around zero.
      v = std::abs(v) <= step ? 0.0f : v - std::copysign(step, v);
    }
  }
}

std::string InputDevice::PhysicalDown() const {
  for (const auto& [id, state] : switches_)
    if (state.down && id.rfind("button:", 0) != 0) return id;
  return {};
}

SwitchState InputDevice::Switch(const std::string& id) const {
  // A binding that reads this id takes over from the physical switch, so a key can answer for
  // other controls.
  if (const Derived* d = BoundState(id)) return d->withMouse;
  return Physical(id);
}

SwitchState InputDevice::Button(const std::string& name, bool withMouse) const {
  auto it = buttons_.find(name);
  // A name with no derived state reads as released.
  if (it == buttons_.end()) return {};
  return withMouse ? it->second.withMouse : it->second.withoutMouse;
}

float InputDevice::Axis(const std::string& name, bool raw, bool* known) const {
  float keys = 0.0f;
  bool isKnown = false;
  for (const auto& axis : KeyAxes()) {
    if (name != axis.name) continue;
    isKnown = true;
    if (raw) {
      // The raw value skips smoothing and is exactly -1, 0 or 1.
      keys = (AxisDirectionHeld(axis.name, true, axis.positive) ? 1.0f : 0.0f) -
             (AxisDirectionHeld(axis.name, false, axis.negative) ? 1.0f : 0.0f);
    } else if (auto it = smoothed_.find(name); it != smoothed_.end()) {
      keys = it->second;
    }
  }
  if (name == "Mouse X" || name == "Mouse Y") {
    isKnown = true;
    // Pointer motion is scaled down by ten: a delta of 20 reads as 2.
    keys = pointerDelta_[name == "Mouse X" ? 0 : 1] * 0.1f;
  } else if (name == "Mouse ScrollWheel") {
    isKnown = true;
    keys = scroll_ * 0.1f;
  }
  // Controller axes are known before any controller has said anything.
  static const char* const kAnalogNames[] = {"RightStickX", "RightStickY", "LeftTrigger", "RightTrigger"};
  for (const char* n : kAnalogNames)
    if (name == n) isKnown = true;
  float analog = 0.0f;
  if (auto it = analog_.find(name); it != analog_.end()) {
    isKnown = true;
    analog = it->second;
  }
  // Callers that don't care whether the axis exists may pass null.
  if (known) *known = isKnown;
  // The stronger source wins and the two are never added: a stick at -0.6 beats keys at 0.3. On a
  // tie the keys' value is returned.
  return std::abs(analog) > std::abs(keys) ? analog : keys;
}

bool InputDevice::AnyHeld() const {
  return std::any_of(switches_.begin(), switches_.end(), [](const auto& s) { return s.second.held; });
}
bool InputDevice::AnyDown() const {
  return std::any_of(switches_.begin(), switches_.end(), [](const auto& s) { return s.second.down; });
}

void InputDevice::ReleaseAll() {
  for (const auto& [id, s] : switches_)
    if (s.held) events_.emplace_back(id, false);
  for (auto& [name, v] : analog_) v = 0.0f;
  for (auto& [name, v] : smoothed_) v = 0.0f;
}

// Starts over from a default-constructed device; unlike ReleaseAll, held switches vanish without
// an up.
void InputDevice::Clear() { *this = InputDevice(); }

}  // namespace mech
