// Feeds arbitrary bytes to the automation driver as one command line, against the real game on its
// robot test ground. Every line must get one answer that is a JSON object starting with "ok", and
// nothing may crash. Frames are real for the first few of each input, so a long step stays cheap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/automation_driver.h"
#include "app/game_setup.h"
#include "app/options.h"
#include "platform/core/application.h"
#include "platform/core/runtime.h"
#include "platform/store/prefs.h"

namespace {

constexpr int kRealFramesPerInput = 4;
constexpr int kRobotGround = 7;

struct World {
  mech::Engine engine;
  mech::app::AppOptions options;
  mech::app::DriverPorts ports;
  std::unique_ptr<mech::app::AutomationDriver> driver;
  int framesThisInput = 0;

  World() {
    mech::Application::SetHeadless(true);
    mech::Prefs::UseMemory();
    mech::Random::InitState(1);
    mech::app::RegisterGame(options);
    engine.LoadSceneNow(kRobotGround);
    ports.frame = [this] {
      if (framesThisInput++ < kRealFramesPerInput) engine.Frame(1.0 / 60);
    };
    ports.key = [](const std::string&, bool) {};
    ports.button = [](const std::string&, bool) {};
    ports.axis = [](const std::string&, float) {};
    driver = std::make_unique<mech::app::AutomationDriver>(engine, ports, 1.0 / 60);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World* world = new World();  // one game for the whole run, as a script has
  std::string line(reinterpret_cast<const char*>(data), size);
  world->framesThisInput = 0;
  std::string answer = world->driver->Handle(line);
  if (answer.rfind("{\"ok\":", 0) != 0) std::abort();
  // A quit ends a script; the next input starts a fresh one on the same game.
  if (world->driver->quitRequested())
    world->driver = std::make_unique<mech::app::AutomationDriver>(world->engine, world->ports, 1.0 / 60);
  return 0;
}
