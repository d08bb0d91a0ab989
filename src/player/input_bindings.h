#pragma once
// The player's controls: every action the game reads, its default keyboard-and-mouse and game
// controller layout, the bindings the player chose (stored under "KeyBindings") and the protocol's
// way to see and change them. The mechanism is KeyBindings (platform/input/key_bindings.h); this
// is the game's table and its storage. docs/controls.md describes both for callers.
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/input/key_bindings.h"

namespace mech {

// The game's actions in the order a help page lists them.
std::vector<InputAction> GameInputActions();

// Puts the game's actions in force with the stored bindings (or the defaults, with a warning
// naming the stored key, when the stored value is broken), and stores every later change at once.
void LoadInputBindings();

// The protocol's view of the bindings, on a persistent object "InputBindings":
//   call InputBindings.Rebind ["Grab", 0, "G"]  (slots 0 and 1 keys or mouse, 2 game controller)
class InputBindings : public Behaviour {
  MECH_COMPONENT(InputBindings, Behaviour)

 public:
  InputBindings() { SetThinks(false); }

  std::string lastResult;  // what the last Rebind or Clear did, for the player or a script

  bool Rebind(const std::string& action, int slot, const std::string& control);
  bool Clear(const std::string& action, int slot);
  void ResetToDefaults();
  std::string Binding(const std::string& action, int slot) const;
  std::string Describe(const std::string& action) const;

  static void Bind(TypeBinder<InputBindings>& b);
};

// Loads the bindings and adds the persistent "InputBindings" object (once per engine).
void InstallInputBindings(Engine& engine);

}  // namespace mech
