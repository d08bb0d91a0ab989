/*
 * Connects three things: the game's fixed table of actions, the shared KeyBindings table that
 * holds the layout in force, and the stored text of the player's choices. Loading fills the shared
 * table from the first, lays the stored text over it and then listens for changes to write them
 * back. The InputBindings component holds no bindings itself; its calls go to the shared table,
 * and it keeps only a sentence about the last result.
 */
#include "player/input_bindings.h"

#include "foundation/pref_keys.h"
#include "platform/core/binding_json.h"
#include "platform/input/cursor_capture.h"
#include "platform/input/touch_controls.h"
#include "platform/store/prefs.h"

namespace mech {

// The third text of a row matches the name gameplay code asks TouchControls for, such as "O" for
// the grab or "Fire1" for the missile. Changing it here without changing the reader would part the
// action from its key, whereas the defaults in braces can change freely.
std::vector<InputAction> GameInputActions() {
  // Mouse: left fires the missile, right holds the gun; turning the camera needs no button.
  // Game controller: left stick moves, right stick looks, the triggers fire, the bumpers roll and
  // chain, the face buttons jump, grab and call the air raid, the d-pad changes form.
  return {
      {"MoveForward", "Move forward", "axis:Vertical+", {"W", "UpArrow", ""}, "Left stick up"},
      {"MoveBack", "Move back", "axis:Vertical-", {"S", "DownArrow", ""}, "Left stick down"},
      {"MoveLeft", "Move left", "axis:Horizontal-", {"A", "LeftArrow", ""}, "Left stick left"},
      {"MoveRight", "Move right", "axis:Horizontal+", {"D", "RightArrow", ""}, "Left stick right"},
      {"Run", "Run, jet boost", "LeftShift", {"LeftShift", "", "PadLeftStick"}, ""},
      {"Jump", "Jump, ground slam, car handbrake", "Space", {"Space", "", "PadA"}, ""},
      {"Missile", "Missile (locks on), jet fire", "button:Fire1", {"Mouse0", "LeftControl", "PadRightTrigger"}, ""},
      {"Gun", "Gun (hold), jet weapon switch", "button:Fire2", {"Mouse1", "LeftAlt", "PadLeftTrigger"}, ""},
      {"Roll", "Roll", "Q", {"Q", "", "PadLeftShoulder"}, ""},
      {"Grab", "Grab and throw a car", "O", {"O", "E", "PadY"}, ""},
      {"Chain", "Chain the locked soldier", "Z", {"Z", "", "PadRightShoulder"}, ""},
      {"AirRaid", "Air raid", "M", {"M", "", "PadX"}, ""},
      {"Robot", "Change into the robot", "1", {"1", "", "PadUp"}, ""},
      {"Car", "Change into the car", "2", {"2", "", "PadRight"}, ""},
      {"Jet", "Change into the jet", "3", {"3", "", "PadDown"}, ""},
      {"Animal", "Change into the bull", "4", {"4", "", "PadLeft"}, ""},
      {"JetView", "Jet camera view", "C", {"C", "", "PadRightStick"}, ""},
      {"Pause", "Pause, back", "Escape", {"Escape", "", "PadStart"}, ""},
      {"Help", "Help (this list)", "F1", {"F1", "H", "PadBack"}, ""},
      {"Console", "Console lines", "BackQuote", {"BackQuote", "", ""}, ""},
  };
}

void LoadInputBindings() {
  KeyBindings& table = KeyBindings::Current();
  // The listener comes off before the table is filled, so that on a repeated load nothing done
  // here can overwrite the stored text before it has been read.
  table.SetOnChange(nullptr);
  table.SetActions(GameInputActions());
  // Without a stored value the defaults set just above stay in force.
  if (Prefs::HasKey(keys::kKeyBindings)) {
    std::string error = table.LoadJsonText(Prefs::GetString(keys::kKeyBindings));
    if (!error.empty())
      Log::Warning(std::string("Stored \"") + keys::kKeyBindings + "\" is broken (" + error +
                   "): using the default controls");
  }
  // Attached last, so only changes made after loading are stored. Each one writes the whole table,
  // not just the changed slot.
  table.SetOnChange([] { Prefs::SetString(keys::kKeyBindings, KeyBindings::Current().ToJsonText()); });
}

// Leaves one of three sentences in lastResult: the error, the swap, or the plain new binding. If
// Grab takes Q from slot 0 of Roll and Roll receives O in return, it reads "Grab took Q from Roll
// slot 0, which now has O". The last part is read from the table after the change.
bool InputBindings::Rebind(const std::string& action, int slot, const std::string& control) {
  RebindResult r = KeyBindings::Current().Rebind(action, slot, control);
  if (!r.ok)
    lastResult = r.error;
  else if (!r.swappedAction.empty())
    lastResult = action + " took " + control + " from " + r.swappedAction + " slot " + std::to_string(r.swappedSlot) +
                 ", which now has " +
                 (KeyBindings::Current().Control(r.swappedAction, r.swappedSlot).empty()
                      ? std::string("nothing")
                      : KeyBindings::Current().Control(r.swappedAction, r.swappedSlot));
  else
    lastResult = action + " slot " + std::to_string(slot) + " is " + (control.empty() ? "empty" : control);
  return r.ok;
}

// Goes through Rebind, so the return value and lastResult come about in the same way.
bool InputBindings::Clear(const std::string& action, int slot) { return Rebind(action, slot, ""); }

void InputBindings::ResetToDefaults() {
  KeyBindings::Current().ResetToDefaults();
  lastResult = "default controls";
}

std::string InputBindings::Binding(const std::string& action, int slot) const {
  return KeyBindings::Current().Control(action, slot);
}

std::string InputBindings::Describe(const std::string& action) const { return KeyBindings::Current().Describe(action); }

void InputBindings::Bind(TypeBinder<InputBindings>& b) {
  b.ReadOnly("lastResult", [](InputBindings& c) { return c.lastResult; })
      .ReadOnly("bindings", [](InputBindings&) { return KeyBindings::Current().ToJsonText(); })
      .ReadOnly("actions",
                [](InputBindings&) {
                  std::vector<std::string> ids;
                  for (const InputAction& a : KeyBindings::Current().actions()) ids.push_back(a.id);
                  return ids;
                })
      .ReadOnly("cursorCaptured", [](InputBindings&) { return CursorCapture::captured(); })
      .ReadOnly("touchLayerShown", [](InputBindings&) { return TouchControls::layerShown(); })
      .Op("Rebind", &InputBindings::Rebind)
      .Op("Clear", &InputBindings::Clear)
      .Op("ResetToDefaults", &InputBindings::ResetToDefaults)
      .Op("Binding", &InputBindings::Binding)
      .Op("Describe", &InputBindings::Describe);
}

void InstallInputBindings(Engine& engine) {
  // Runs on every call, while the check below guards only the object: a second call loads the
  // bindings again but adds no second component.
  LoadInputBindings();
  if (engine.Find("InputBindings")) return;
  GameObject& go = engine.CreateObject("InputBindings");
  go.AddComponent<InputBindings>();
  engine.DontDestroyOnLoad(go);
}

}  // namespace mech
