#include "platform/kits/controllers/kit_input.h"

#include "platform/input/cursor_capture.h"
#include "platform/input/touch_controls.h"

// Through the on-screen control layer, as the game reads its own input: on a phone the layout's
// joysticks and buttons answer, on a desktop the keyboard, mouse and game controller.
namespace mech::kits {

float Axis(const std::string& name) { return TouchControls::GetAxis(name); }
bool Key(const std::string& name) { return TouchControls::GetKey(name); }
bool KeyDown(const std::string& name) { return TouchControls::GetKeyDown(name); }
bool KeyUp(const std::string& name) { return TouchControls::GetKeyUp(name); }
bool Button(const std::string& name) { return TouchControls::GetButton(name); }
bool ButtonDown(const std::string& name) { return TouchControls::GetButtonDown(name); }
bool TouchLayoutActive() { return TouchControls::active(); }
bool CursorCaptured() { return CursorCapture::captured(); }

}  // namespace mech::kits
