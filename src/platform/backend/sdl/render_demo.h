#pragma once
// A small windowed loop for looking at a scene: opens the window, attaches the renderer, builds
// the scene, runs frames (a fixed 1/60 s each when capturing, so a capture is repeatable) and
// optionally writes a screenshot after the last one.
#include <functional>
#include <string>

#include "platform/backend/sdl/sdl_window.h"

namespace mech {

class Engine;

struct RenderDemoOptions {
  WindowOptions window;
  int frames = 0;          // 0: until the window is closed
  std::string screenshot;  // written after the last frame when set
  bool fixedStep = true;   // 1/60 s per frame instead of the wall clock
};

// Returns a process exit code: 0, or 1 when the window or the screenshot failed.
int RunRenderDemo(Engine& engine, const RenderDemoOptions& options, const std::function<void(Engine&)>& buildScene);

}  // namespace mech
