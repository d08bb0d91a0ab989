#include "platform/backend/sdl/render_demo.h"

#include <chrono>

#include "platform/backend/sdl/gl_renderer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace mech {

int RunRenderDemo(Engine& engine, const RenderDemoOptions& options, const std::function<void(Engine&)>& buildScene) {
  SdlWindow window;
  if (!window.Open(options.window)) return 1;
  if (!engine.System<GlRenderer>().Attach(window)) return 1;
  if (buildScene) buildScene(engine);
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  int frame = 0;
  while (window.PumpEvents()) {
    auto now = Clock::now();
    double real = std::chrono::duration<double>(now - last).count();
    last = now;
    engine.Frame(options.fixedStep ? 1.0 / 60.0 : real);
    window.Present();
    if (options.frames > 0 && ++frame >= options.frames) break;
  }
  int code = 0;
  if (!options.screenshot.empty() && !window.Screenshot(options.screenshot)) code = 1;
  engine.System<GlRenderer>().Detach();
  return code;
}

}  // namespace mech
