#pragma once
// What the player asked of the window: full screen or not, the window's size, vertical sync. The
// window backend, while a window is open, carries a request out and reports back what it got (F11
// and a refused mode included); without one (headless) a request is kept and reported as it came,
// so that settings read the same in either run.
#include <functional>
#include <string>
#include <vector>

namespace mech {

struct DisplayMode {
  int width = 0;
  int height = 0;
  bool operator==(const DisplayMode&) const = default;
  std::string Text() const;  // "1280x720"
};

struct DisplayState {
  bool fullscreen = false;
  // The window's size when it is not full screen (full screen covers the desktop at its own mode).
  int width = 1280;
  int height = 720;
  bool vsync = true;
  bool operator==(const DisplayState&) const = default;
};

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;
  virtual void Apply(const DisplayState& wanted) = 0;
  // The sizes a window may take on this display, largest first.
  virtual std::vector<DisplayMode> Modes() const = 0;
};

class Display {
 public:
  static const DisplayState& current();
  static void Request(const DisplayState& wanted);
  // The window backend's side: it takes requests while attached and reports changes it made.
  static void Attach(DisplayBackend* backend);
  static void Detach(DisplayBackend* backend);
  static void Report(const DisplayState& actual);
  // The display's modes, or common sizes without a window; never empty.
  static std::vector<DisplayMode> Modes();
  static bool hasWindow();
};

}  // namespace mech
