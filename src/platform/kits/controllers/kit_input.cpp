#include "platform/kits/controllers/kit_input.h"

// TODO(kits): read through the input layer once it is in; until then nothing is pressed.
namespace mech::kits {

float Axis(const std::string&) { return 0.0f; }
bool Key(const std::string&) { return false; }
bool KeyDown(const std::string&) { return false; }
bool KeyUp(const std::string&) { return false; }
bool Button(const std::string&) { return false; }
bool ButtonDown(const std::string&) { return false; }

}  // namespace mech::kits
