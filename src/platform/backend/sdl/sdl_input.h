#pragma once
// Keyboard, mouse, touch and game controllers from SDL into Input (and the pointer into the UI).
// Game controllers, hot-plugged at any time: the left stick is "Horizontal" / "Vertical", the
// right stick "RightStickX" / "RightStickY"; the buttons, the d-pad and the triggers (as buttons,
// past half travel) are the keys "PadA" ... "PadRightTrigger", which KeyBindings turns into
// actions. Application::Vibrate rumbles every open controller.
union SDL_Event;

namespace mech::sdl {

// Opens the game-controller subsystem and the controllers already plugged in, and installs the
// rumble as the vibrate handler. False when SDL has no controller support here (keyboard and
// mouse still work).
bool OpenInput();
void CloseInput();
int openControllerCount();

// Keys, the mouse, scrolling and a controller hide the on-screen touch layer; a finger shows it.
void HandleInputEvent(const SDL_Event& event);
// Puts the pointer in or out of SDL's relative mode as CursorCapture answers (once per frame).
void ApplyCursorCapture();

}  // namespace mech::sdl
