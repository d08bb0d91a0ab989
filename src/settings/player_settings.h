#pragma once
// Every choice of the settings window as one table: the stored key (an integer in the game's
// store), its range and default, how it is applied to the system it drives and how that system's
// present value is read back. A change is applied at once and stored; at start the stored values
// are read, checked and applied, and a value that cannot be right (out of range, or stored as text)
// is replaced by the default with a warning naming its key.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mech {
struct DisplayState;
}

namespace mech::settings {

enum class Kind { Toggle, Percent, Pixels };

struct Setting {
  std::string_view field;  // the SettingsModel field
  std::string_view key;    // the stored key
  std::string_view label;  // as the window shows it
  Kind kind;
  int32_t min, max, step, fallback;
  void (*apply)(int32_t value);
  int32_t (*live)();  // the driven system's present value, in the same units
  // The window's settings also write into one request, so that start-up asks the window once.
  void (*intoDisplay)(DisplayState&, int32_t) = nullptr;
};

const std::vector<Setting>& All();
// Null for a name that is no setting.
const Setting* Find(std::string_view field);

// The driven system's value now.
int32_t Value(const Setting& s);
// Clamps to the range, applies and stores; answers the value taken.
int32_t Change(const Setting& s, int32_t value);
int32_t Change(std::string_view field, int32_t value);
// The window size as one choice, applied once for both numbers.
void ChangeWindowSize(int32_t width, int32_t height);
// "80%", "ON", "1280x720": how the window shows the setting's value now.
std::string Describe(const Setting& s);

// Start-up: each stored value read, checked and applied (absent keys apply the default).
void LoadStored();
// The stored value of one setting applied again, when the store holds a valid one (the render
// quality, once the window's renderer has set the machine's own default). False otherwise.
bool ReapplyStored(std::string_view field);
// Back to the defaults: applied and stored.
void ResetAll();

}  // namespace mech::settings
