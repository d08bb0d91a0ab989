#pragma once
// Keyboard, mouse, touch and game controllers from SDL into Input (and the pointer into the UI).
// Game controllers, hot-plugged at any time:
//   left stick → "Horizontal" / "Vertical"; right stick → "RightStickX" / "RightStickY";
//   A → "Space" (jump, slam); B → "Fire2"; X or right trigger → "Fire1"; Y → "O" (grab);
//   left shoulder → "Q" (roll); right shoulder → "Z" (chain); left stick press → "LeftShift"
//   (boost); right stick press → "C" (camera view); Back → "M" (air raid); Start → "Escape";
//   d-pad → "1" up, "2" right, "3" down, "4" left (the form buttons). Application::Vibrate rumbles every open
//   controller.
union SDL_Event;

namespace mech::sdl {

// Opens the game-controller subsystem and the controllers already plugged in, and installs the
// rumble as the vibrate handler. False when SDL has no controller support here (keyboard and
// mouse still work).
bool OpenInput();
void CloseInput();
int openControllerCount();

void HandleInputEvent(const SDL_Event& event);

}  // namespace mech::sdl
