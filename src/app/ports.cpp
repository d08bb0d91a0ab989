#include "app/ports.h"

#include "platform/core/runtime.h"

namespace mech::app {
namespace {

class HeadlessPresentation final : public Presentation {
 public:
  bool Frame(Engine& engine, double dt) override {
    engine.Frame(dt);
    return true;
  }
  std::optional<std::string> Screenshot(const std::string&) override {
    return std::string("screenshots need a window; this run is headless");
  }
  bool hasWindow() const override { return false; }
};

}  // namespace

std::unique_ptr<Presentation> MakePresentation(const AppOptions& options) {
  if (!options.headless) Log::Info("the window is not part of this build yet; running headless");
  return std::make_unique<HeadlessPresentation>();
}

DriverPorts MakeDriverPorts(Engine& engine, Presentation& presentation, double dt) {
  DriverPorts ports;
  ports.frame = [&engine, &presentation, dt] { presentation.Frame(engine, dt); };
  if (presentation.hasWindow())
    ports.screenshot = [&presentation](const std::string& f) { return presentation.Screenshot(f); };
  return ports;
}

}  // namespace mech::app
