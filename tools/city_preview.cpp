// Opens a window on the city preview scene and optionally writes a screenshot. Usage:
//   city_preview [--windowed|--fullscreen] [--size WxH] [--view 0|1|2] [--frames N] [--screenshot FILE.png]
#include <cstdio>
#include <string>
#include <vector>

#include "content/city/city_preview_scene.h"
#include "platform/backend/sdl/render_demo.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  mech::RenderDemoOptions options;
  std::string error;
  if (!options.window.Parse(args, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  int view = 0;
  for (size_t i = 0; i + 1 < args.size(); i++) {
    if (args[i] == "--frames") options.frames = std::stoi(args[i + 1]);
    if (args[i] == "--screenshot") options.screenshot = args[i + 1];
    if (args[i] == "--view") view = std::stoi(args[i + 1]);
  }
  mech::Random::InitState(1);
  mech::Engine engine;
  return mech::RunRenderDemo(engine, options,
                             [view](mech::Engine& e) { mech::content::BuildCityPreviewScene(e, view); });
}
