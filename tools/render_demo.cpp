// Opens a window on the renderer's demo scene. Usage:
//   render_demo [--windowed|--fullscreen] [--size WxH] [--frames N] [--screenshot FILE.png] [--scene 0|1|2]
#include "platform/backend/sdl/render_demo.h"

#include <cstdio>
#include <string>
#include <vector>

#include "content/art/demo_scene.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"

// Parses the command line, seeds the random generator, and hands the engine and a scene-building
// callback to the demo runner, whose result becomes the exit code.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  mech::RenderDemoOptions options;
  int scene = 0;
  std::string error;
  if (!options.window.Parse(args, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  // Stopping one short of the end means a flag given last, with no value after it, is ignored
  // instead of read past the list.
  for (size_t i = 0; i + 1 < args.size(); i++) {
    if (args[i] == "--frames") options.frames = std::stoi(args[i + 1]);
    if (args[i] == "--screenshot") options.screenshot = args[i + 1];
    if (args[i] == "--scene") scene = std::stoi(args[i + 1]);
  }
  // A fixed seed makes random draws repeat from run to run.
  mech::Random::InitState(1);
  mech::Engine engine;
  return mech::RunRenderDemo(engine, options, [scene](mech::Engine& e) {
    if (scene == 1)
      mech::content::BuildModelShowcase(e);
    else if (scene == 2)
      mech::content::BuildRenderBenchScene(e, 300);
    else
      mech::content::BuildDemoScene(e);
  });
}
