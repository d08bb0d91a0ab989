#pragma once
// Which physical controls work which of the player's actions. Gameplay goes on reading the names
// it always read ("Space", "O", button "Fire1", axis "Horizontal"); each action says which name it
// answers to (`reads`), and the keyboard-and-mouse device turns the controls bound to the action
// into that name's state at the start of each frame. So a rebind takes effect in the next frame,
// without any reader knowing.
//
// Every action has three slots: 0 and 1 take keyboard keys or mouse buttons (key names as Input
// knows them, "Space", "Mouse0"), 2 takes a game-controller control ("PadA", "PadRightTrigger",
// "PadUp", ...; see Input's key names). A slot may be empty.
//
// Conflicts: binding a control that another slot of the same kind already holds swaps the two
// slots (the other slot gets what this one had, or becomes empty), so one control never works two
// actions and no action silently loses its only control.
//
// One table for the process, like the input feed. With no actions set (the engine's own tests),
// every name reads its own key, as before any table existed.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mech {

struct InputAction {
  std::string id;     // "Jump": the name the table, the store and the protocol use
  std::string label;  // "Jump, ground slam": for the help overlay and the settings page
  // What gameplay reads: a key name ("Space"), "button:" and a button name ("button:Fire1"), or
  // "axis:" and an axis name with the direction it drives ("axis:Horizontal+").
  std::string reads;
  std::array<std::string, 3> defaults;  // slots 0, 1 (keyboard, mouse) and 2 (game controller)
  // Shown for the game controller where no slot can be bound (the sticks: "Left stick up").
  std::string fixedPad;
};

struct RebindResult {
  bool ok = false;
  std::string error;          // why not, when not ok
  std::string swappedAction;  // the action whose slot gave up the control, when one did
  int swappedSlot = -1;
};

class KeyBindings {
 public:
  static constexpr int kSlots = 3;
  static constexpr int kPadSlot = 2;
  // The window's own key (full screen), which no action may take.
  static constexpr const char* kReservedKey = "F11";

  static KeyBindings& Current();

  // The actions and their default controls; the defaults are in force afterwards.
  void SetActions(std::vector<InputAction> actions);
  const std::vector<InputAction>& actions() const { return actions_; }
  const InputAction* Find(const std::string& id) const;

  // The control in a slot ("" when empty or unknown).
  std::string Control(const std::string& id, int slot) const;
  // The controls currently bound to an action, in slot order, empty slots left out.
  std::vector<std::string> Controls(const std::string& id) const;
  // Binds a control (any spelling Input knows: "left shift" is "LeftShift") to a slot; "" clears it.
  RebindResult Rebind(const std::string& id, int slot, const std::string& control);
  void ResetToDefaults();

  // Whether some action answers to this name (a key name, "button:Fire1" or "axis:Vertical-").
  bool IsRead(const std::string& reads) const;

  // The table as stored: {"Jump": ["Space", "", "PadA"], ...}.
  std::string ToJsonText() const;
  // Takes a stored table. Actions it leaves out keep their defaults and actions it does not know
  // are passed over; anything else wrong (not JSON, a control no device has, a control in the
  // wrong kind of slot, one control in two slots) answers why and leaves the defaults in force.
  std::string LoadJsonText(const std::string& text);

  // A player-readable name of a control: "Left mouse", "Space", "Pad A", "Right trigger".
  static std::string ControlLabel(const std::string& control);
  // The same name cut to a few letters for a key mark or a one-line hint: "LMB", "LShift",
  // "Bksp", "LB", "D-Up". Keys already short keep their own name ("Q", "F1", "Space").
  static std::string ShortLabel(const std::string& control);
  // ControlLabel when it has at most `maxChars` letters, ShortLabel otherwise.
  static std::string FitLabel(const std::string& control, size_t maxChars);
  // "W / Up arrow / Left stick up": every control of the action, for the help overlay.
  std::string Describe(const std::string& id) const;
  static bool IsPadControl(const std::string& canonical);

  // Counts changes, so a view of the table can tell when to redraw.
  uint64_t version() const { return version_; }
  // Called after every change made through Rebind or ResetToDefaults (the game stores the table).
  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

 private:
  struct Entry {
    InputAction action;
    std::array<std::string, 3> controls;
  };
  Entry* FindEntry(const std::string& id);
  void Changed(bool notify);

  std::vector<InputAction> actions_;
  std::vector<Entry> entries_;
  uint64_t version_ = 0;
  std::function<void()> onChange_;
};

}  // namespace mech
