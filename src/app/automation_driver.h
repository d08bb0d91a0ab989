#pragma once
// The automation protocol: one JSON command a line in, one JSON answer a line out. Tests, tools
// and people drive the game through it; what a command answers never changes, new commands may
// be added (docs/automation.md).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/binding.h"

namespace mech {
class Engine;
}

namespace mech::app {

// What the driver needs from the input, UI and window layers; the app fills these in.
struct DriverPorts {
  std::function<void(const std::string& name, bool down)> key;
  std::function<void(const std::string& name, bool down)> button;
  std::function<void(const std::string& name, float value)> axis;
  // Clicks the button on the object at `path`; an error text when it cannot be clicked.
  std::function<std::optional<std::string>(const std::string& path)> click;
  // Writes what the window shows; an error text when there is no window.
  std::function<std::optional<std::string>(const std::string& file)> screenshot;
  // One frame of the game (the app's frame: engine frame plus presentation).
  std::function<void()> frame;
};

class AutomationDriver {
 public:
  AutomationDriver(Engine& engine, DriverPorts ports, double frameSeconds);

  // Handles one input line and returns the answer line (without newline).
  std::string Handle(const std::string& line);
  bool quitRequested() const { return quit_; }
  // Frames the driver has stepped so far.
  long long framesStepped() const { return frames_; }

 private:
  Json Dispatch(const Json& cmd);
  Json Step(const Json& cmd);
  Json Input(const Json& cmd, const char* kind);
  Json Call(const Json& cmd);
  Json Get(const Json& cmd);
  Json Set(const Json& cmd);
  Json Count(const Json& cmd);
  Json Prefs(const Json& cmd);
  Json Clock(const Json& cmd);
  Json Scene(const Json& cmd);
  Json TimeInfo();
  Json LogLines();
  Json Objects(const Json& cmd);
  Json Describe(const Json& cmd);
  void StepOneFrame();

  Engine& engine_;
  DriverPorts ports_;
  double frameSeconds_;
  bool quit_ = false;
  long long frames_ = 0;
  // Taps: released after the next frame.
  std::vector<std::pair<std::string, bool /*isButton*/>> pendingRelease_;
};

}  // namespace mech::app
