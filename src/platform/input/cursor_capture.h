#pragma once
// Whether the mouse pointer is captured: hidden, held in the window, its motion turning the camera
// instead of moving a pointer. The game says when it wants that (while a level is in play); any
// screen that needs the pointer (help, settings, the console) holds it free while it is open; the
// on-screen touch layer, once shown, also keeps it free. The window backend applies the answer
// (SDL's relative mouse mode); without a window nothing is captured, but the answer is the same,
// so tests can tell which screens would capture.
#include <string>

namespace mech {

class CursorCapture {
 public:
  // The game's wish, set every frame by whatever knows that play is going on.
  static void SetWanted(bool wanted);
  static bool wanted();
  // A screen that needs the pointer: Hold(name, true) while it is open, Hold(name, false) after.
  static void Hold(const std::string& who, bool holdFree);
  static bool held(const std::string& who);
  // Wanted, held free by no one, and the touch layer not in use.
  static bool captured();
};

}  // namespace mech
