/*
 * Runs a scene from window to exit code: the presenter opens before buildScene so that the scene
 * is built with the renderer attached, and frames run until the count is reached or the presenter
 * reports that the window is done.
 */
#include "platform/backend/sdl/render_demo.h"

#include <chrono>

#include "platform/backend/sdl/sdl_presenter.h"
#include "platform/core/engine.h"

namespace mech {

int RunRenderDemo(Engine& engine, const RenderDemoOptions& options, const std::function<void(Engine&)>& buildScene) {
  SdlPresenter presenter;
  if (!presenter.Open(engine, options.window)) return 1;
  if (buildScene) buildScene(engine);
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  for (int frame = 0; options.frames <= 0 || frame < options.frames; frame++) {
    auto now = Clock::now();
    double real = std::chrono::duration<double>(now - last).count();
    last = now;
    if (!presenter.Frame(engine, options.fixedStep ? 1.0 / 60.0 : real)) break;
  }
  int code = 0;
  // The capture comes before Close takes the window down, and a failed one still reaches Close.
  if (!options.screenshot.empty() && !presenter.Screenshot(options.screenshot)) code = 1;
  presenter.Close();
  return code;
}

}  // namespace mech
