/*
 * Translates SDL events into named keys, axes and pointer positions for Input, and passes pointer
 * events on to the UI as well. HandleInputEvent is the entry for each event; it also tells
 * TouchControls whether desktop input or a finger was used last. Controllers live in g_pads from
 * OpenPad to ClosePad, whether they were present when OpenInput ran or plugged in later.
 * ApplyCursorCapture sets the relative mouse mode, which decides whether mouse events steer the
 * game alone or also reach the UI.
 */
#include "platform/backend/sdl/sdl_input.h"

#include <SDL.h>

#include <cmath>
#include <map>
#include <string>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/cursor_capture.h"
#include "platform/input/input.h"
#include "platform/input/touch_controls.h"
#include "platform/ui/ui_input.h"

namespace mech::sdl {

namespace {
// Keyed by instance id, which stays the same while a controller is connected; a device index can
// shift when another one goes.
std::map<SDL_JoystickID, SDL_GameController*> g_pads;
// Remembers whether each trigger counts as pressed, which its axis value alone cannot tell between
// the two thresholds. All controllers share it.
bool g_triggerHeld[2] = {false, false};  // left, right

std::string KeyName(SDL_Keycode k) {
  // SDL's codes for letters, digits and F1 to F12 run in sequence, so an offset gives the name:
  // SDLK_c is 2 past SDLK_a and becomes "C". A key without a name here gives an empty string, and
  // the caller feeds nothing.
  if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('A' + (k - SDLK_a)));
  if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>('0' + (k - SDLK_0)));
  if (k >= SDLK_F1 && k <= SDLK_F12) return "F" + std::to_string(1 + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE:
      return "Space";
    case SDLK_ESCAPE:
      return "Escape";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "Return";
    case SDLK_TAB:
      return "Tab";
    case SDLK_BACKQUOTE:
      return "BackQuote";
    case SDLK_BACKSPACE:
      return "Backspace";
    case SDLK_DELETE:
      return "Delete";
    case SDLK_LSHIFT:
      return "LeftShift";
    case SDLK_RSHIFT:
      return "RightShift";
    case SDLK_LCTRL:
      return "LeftControl";
    case SDLK_RCTRL:
      return "RightControl";
    case SDLK_LALT:
      return "LeftAlt";
    case SDLK_RALT:
      return "RightAlt";
    case SDLK_UP:
      return "UpArrow";
    case SDLK_DOWN:
      return "DownArrow";
    case SDLK_LEFT:
      return "LeftArrow";
    case SDLK_RIGHT:
      return "RightArrow";
    default:
      return {};
  }
}

// Controller buttons by the names KeyBindings binds them under; which action each works is the
// bindings' business.
std::string PadBinding(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return "PadA";
    case SDL_CONTROLLER_BUTTON_B:
      return "PadB";
    case SDL_CONTROLLER_BUTTON_X:
      return "PadX";
    case SDL_CONTROLLER_BUTTON_Y:
      return "PadY";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return "PadLeftShoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return "PadRightShoulder";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return "PadLeftStick";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return "PadRightStick";
    case SDL_CONTROLLER_BUTTON_BACK:
      return "PadBack";
    case SDL_CONTROLLER_BUTTON_START:
      return "PadStart";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return "PadUp";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return "PadRight";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return "PadDown";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return "PadLeft";
    default:
      return {};
  }
}

// PadBinding answers an empty name for a button it does not list, and such a button is dropped
// here.
void FeedBinding(const std::string& control, bool down) {
  if (!control.empty()) Input::FeedKey(control, down);
}

// Window points to the screen pixels the game works in (origin bottom-left).
Vec2 ToScreen(Uint32 windowId, int x, int y) {
  // In a window of 800 by 600 points with a 1600 by 1200 screen, the point (100, 50) becomes (200,
  // 1100): both axes double and y is counted from the bottom. The scale stays 1 when the window is
  // unknown or has no size.
  float sx = 1.0f, sy = 1.0f;
  float height = static_cast<float>(Screen::height());
  if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww > 0 && wh > 0) {
      sx = static_cast<float>(Screen::width()) / static_cast<float>(ww);
      sy = height / static_cast<float>(wh);
    }
  }
  return {static_cast<float>(x) * sx, height - static_cast<float>(y) * sy};
}

UiInput* Ui() {
  // Events can arrive when there is no engine, so callers check for null.
  Engine* e = Engine::TryGet();
  return e ? &e->System<UiInput>() : nullptr;
}

void OpenPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) return;
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  // A controller opened by OpenInput can also be announced by a device-added event. SDL counts
  // opens, so closing the extra one leaves the first handle valid.
  if (g_pads.count(id)) {
    SDL_GameControllerClose(pad);
    return;
  }
  g_pads[id] = pad;
  const char* name = SDL_GameControllerName(pad);
  Log::Info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
}

void ClosePad(SDL_JoystickID id) {
  auto it = g_pads.find(id);
  // An id that was never opened, or is already closed, changes nothing.
  if (it == g_pads.end()) return;
  SDL_GameControllerClose(it->second);
  g_pads.erase(it);
  // Whatever the unplugged controller held goes up.
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; b++) FeedBinding(PadBinding(static_cast<Uint8>(b)), false);
  // Axes keep their last value until fed again, so a stick pushed over when the controller was
  // unplugged would go on steering. The loop covers the six axes that HandleInputEvent feeds.
  for (int a = 0; a < 6; a++) Input::FeedGamepadAxis(static_cast<GamepadAxis>(a), 0.0f);
  for (int t = 0; t < 2; t++) {
    if (g_triggerHeld[t]) Input::FeedKey(t ? "PadRightTrigger" : "PadLeftTrigger", false);
    g_triggerHeld[t] = false;
  }
  Log::Info("Game controller disconnected");
}

void Rumble() {
  // The low-frequency motor runs at about three quarters and the high-frequency one at full
  // strength, for 300 milliseconds.
  for (auto& [id, pad] : g_pads) SDL_GameControllerRumble(pad, 0xC000, 0xFFFF, 300);
}

// Full deflection, 32767, gives 1, and 16384 gives about 0.5.
float AxisValue(Sint16 v) { return static_cast<float>(v) / 32767.0f; }
}  // namespace

bool OpenInput() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Info(std::string("No game controller support: ") + SDL_GetError());
    return false;
  }
  for (int i = 0; i < SDL_NumJoysticks(); i++) OpenPad(i);
  Application::SetVibrateHandler(Rumble);
  return true;
}

void CloseInput() {
  // The controllers are closed while their subsystem is still running.
  for (auto& [id, pad] : g_pads) SDL_GameControllerClose(pad);
  g_pads.clear();
  // Without this, a later vibration would still call Rumble after the subsystem has gone.
  Application::SetVibrateHandler(nullptr);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int openControllerCount() { return static_cast<int>(g_pads.size()); }

void ApplyCursorCapture() {
  bool want = CursorCapture::captured();
  // The mode is set only when it differs, so calling this each frame costs no repeated switches.
  if (want != static_cast<bool>(SDL_GetRelativeMouseMode())) SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
}

void HandleInputEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key repeats its down event; only the first press and the release are fed.
      if (e.key.repeat) return;
      TouchControls::NoteDesktopInput();
      std::string name = KeyName(e.key.keysym.sym);
      if (!name.empty()) Input::FeedKey(name, e.type == SDL_KEYDOWN);
      return;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // touches arrive as fingers
      TouchControls::NoteDesktopInput();
      if (SDL_GetRelativeMouseMode()) {
        // Captured: the motion turns the camera; the pointer and the UI stay where they were.
        Vec2 motion = ToScreen(e.motion.windowID, e.motion.xrel, e.motion.yrel) - ToScreen(e.motion.windowID, 0, 0);
        // Subtracting the converted origin cancels the screen-height offset and leaves a scaled
        // distance with y pointing up: at scale 1, a move of 10 right and 5 down is fed as (10,
        // -5).
        Input::FeedPointerMotion(motion.x, motion.y);
        return;
      }
      Vec2 p = ToScreen(e.motion.windowID, e.motion.x, e.motion.y);
      Input::FeedPointer(p.x, p.y);
      if (UiInput* ui = Ui()) ui->PointerMove(p, 0);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      // The game's numbers are 0 for left, 1 for right and 2 for middle; other buttons are
      // ignored.
      int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                   : e.button.button == SDL_BUTTON_RIGHT  ? 1
                   : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                          : -1;
      if (button < 0) return;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      TouchControls::NoteDesktopInput();
      if (SDL_GetRelativeMouseMode()) {
        // A captured pointer clicks nothing on screen: the buttons are the missile and the gun.
        Input::FeedMouseButton(button, down);
        // The UI may have seen a press before the capture began. Its pointer is let go at its last
        // known position, or it would stay down.
        if (!down)
          if (UiInput* ui = Ui(); ui && ui->isPointerDown(0)) ui->PointerUp(ui->pointerPosition(0), 0);
        return;
      }
      Vec2 p = ToScreen(e.button.windowID, e.button.x, e.button.y);
      // The position goes first, so that the button is handled where the click happened.
      Input::FeedPointer(p.x, p.y);
      Input::FeedMouseButton(button, down);
      if (button == 0)
        if (UiInput* ui = Ui()) down ? ui->PointerDown(p, 0) : ui->PointerUp(p, 0);
      return;
    }
    case SDL_MOUSEWHEEL:
      TouchControls::NoteDesktopInput();
      Input::FeedScroll(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y));
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Fingers are pointers 1 and up; pointer 0 stays the mouse.
      int pointer = 1 + static_cast<int>(e.tfinger.fingerId % 15);
      // Finger ids fold into pointers 1 to 15: id 0 is pointer 1, 14 is pointer 15, and 15 is
      // pointer 1 again. Finger positions are fractions of the window with y down, hence the flip.
      Vec2 p{e.tfinger.x * static_cast<float>(Screen::width()),
             (1.0f - e.tfinger.y) * static_cast<float>(Screen::height())};
      // First, so a touch on a hidden layer lands on the buttons it has just shown.
      TouchControls::NoteTouch();
      if (UiInput* ui = Ui()) {
        if (e.type == SDL_FINGERDOWN)
          ui->PointerDown(p, pointer);
        else if (e.type == SDL_FINGERMOTION)
          ui->PointerMove(p, pointer);
        else
          ui->PointerUp(p, pointer);
      }
      return;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys and buttons let go while another window has the focus may send no event here, so
        // all of them are released now.
        Input::ReleaseAll();
        if (UiInput* ui = Ui(); ui && ui->isPointerDown(0)) ui->PointerUp(ui->pointerPosition(0), 0);
      }
      return;
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device this field is a device index; for a removed one it is the instance id
      // that g_pads uses.
      OpenPad(e.cdevice.which);
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      ClosePad(e.cdevice.which);
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      TouchControls::NoteDesktopInput();
      FeedBinding(PadBinding(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      return;
    case SDL_CONTROLLERAXISMOTION: {
      float v = AxisValue(e.caxis.value);
      if (std::abs(v) > 0.3f) TouchControls::NoteDesktopInput();  // not a resting stick's drift
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
          Input::FeedGamepadAxis(GamepadAxis::LeftStickX, v);
          break;
        case SDL_CONTROLLER_AXIS_LEFTY:
          // SDL counts a stick pushed down as positive; the sign is turned so that up is positive.
          Input::FeedGamepadAxis(GamepadAxis::LeftStickY, -v);
          break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
          Input::FeedGamepadAxis(GamepadAxis::RightStickX, v);
          break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
          Input::FeedGamepadAxis(GamepadAxis::RightStickY, -v);
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
          int t = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT ? 1 : 0;
          Input::FeedGamepadAxis(t ? GamepadAxis::RightTrigger : GamepadAxis::LeftTrigger, v);
          // A trigger presses like a button, with some travel between press and release.
          bool held = g_triggerHeld[t] ? v > 0.3f : v > 0.5f;
          // A trigger at 0.6 presses, at 0.4 stays pressed and at 0.2 releases, while one coming
          // up from rest to 0.4 is not yet pressed. The key is fed only on a change, so jitter
          // around one threshold does not repeat it.
          if (held != g_triggerHeld[t]) Input::FeedKey(t ? "PadRightTrigger" : "PadLeftTrigger", held);
          g_triggerHeld[t] = held;
          break;
        }
        default:
          break;
      }
      return;
    }
    default:
      return;
  }
}

}  // namespace mech::sdl
