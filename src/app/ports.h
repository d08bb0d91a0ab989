#pragma once
// How a frame reaches the player: a window with sound, or nothing at all (headless). Both run the
// same engine frame, so a script gives the same state either way.
#include <memory>
#include <optional>
#include <string>

#include "app/automation_driver.h"
#include "app/options.h"

namespace mech {
class Engine;
}

namespace mech::app {

class Presentation {
 public:
  virtual ~Presentation() = default;
  // One frame: events, the engine's frame, presentation. False when the player closed the window.
  virtual bool Frame(Engine& engine, double fixedDt) = 0;
  virtual std::optional<std::string> Screenshot(const std::string& file) = 0;
  virtual bool hasWindow() const = 0;
  virtual void Close() {}
};

std::unique_ptr<Presentation> MakePresentation(const AppOptions& options, Engine& engine);
DriverPorts MakeDriverPorts(Engine& engine, Presentation& presentation, double dt);

}  // namespace mech::app
