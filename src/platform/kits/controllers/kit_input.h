#pragma once
// The few input reads the movement kits make, in one place, so that the controllers read keys,
// axes and buttons by name exactly as the game's own code does (on-screen controls included).
#include <string>

namespace mech::kits {

float Axis(const std::string& name);
bool Key(const std::string& name);      // held
bool KeyDown(const std::string& name);  // went down this frame
bool KeyUp(const std::string& name);    // went up this frame
bool Button(const std::string& name);
bool ButtonDown(const std::string& name);
// The on-screen layout is what the player steers with (a phone, or a desktop showing it).
bool TouchLayoutActive();
// The pointer is captured: its motion is the player looking round (CursorCapture).
bool CursorCaptured();

}  // namespace mech::kits
