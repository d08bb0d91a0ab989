// Frame time of the OpenGL renderer at 1280x720: 300 meshes and a full HUD, drawn by whatever
// GL the display offers (llvmpipe under xvfb-run). Run it as
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench_render
// Without a display it skips with a message.
#include <benchmark/benchmark.h>

#include "content/art/demo_scene.h"
#include "content/city/city_preview_scene.h"
#include "platform/backend/sdl/gl_renderer.h"
#include "platform/backend/sdl/sdl_window.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/render_world.h"

namespace mech {
namespace {

void RunFrames(benchmark::State& state, int width, int height, const std::function<void(Engine&)>& build) {
  Log::SetEcho(false);
  SdlWindow window;
  WindowOptions options;
  options.width = width;
  options.height = height;
  options.vsync = false;  // measure drawing, not the display's refresh
  if (!window.Open(options)) {
    state.SkipWithError("no display: run under xvfb-run -a -s \"-screen 0 1280x720x24\"");
    return;
  }
  {
    Engine engine;
    if (!engine.System<GlRenderer>().Attach(window)) {
      state.SkipWithError("no OpenGL 3.3 renderer");
      return;
    }
    build(engine);
    for (int i = 0; i < 10; i++) {  // uploads and first-use costs out of the way
      engine.Frame(1.0 / 60.0);
      window.Present();
    }
    for (auto _ : state) {
      engine.Frame(1.0 / 60.0);
      window.Present();
    }
    const RenderStats& stats = engine.System<GlRenderer>().lastStats();
    state.counters["renderers"] = static_cast<double>(engine.System<RenderWorld>().renderers().size());
    state.counters["drawn"] = stats.meshesDrawn;
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["instanced"] = stats.instancesDrawn;
    state.counters["particles"] = stats.particlesDrawn;
    state.counters["uiVertices"] = stats.uiVertices;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    engine.System<GlRenderer>().Detach();
  }
  window.Close();
}

void BM_Frame300MeshesWithHud(benchmark::State& state) {
  RunFrames(state, 1280, 720, [](Engine& e) { content::BuildRenderBenchScene(e, 300); });
}
BENCHMARK(BM_Frame300MeshesWithHud)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(60)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same at a quarter of the pixels: how much of the frame is filling them (software GL pays
// per pixel).
void BM_Frame300MeshesWithHudQuarterSize(benchmark::State& state) {
  RunFrames(state, 640, 360, [](Engine& e) { content::BuildRenderBenchScene(e, 300); });
}
BENCHMARK(BM_Frame300MeshesWithHudQuarterSize)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(60)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_FrameDemoStreet(benchmark::State& state) {
  RunFrames(state, 1280, 720, [](Engine& e) { content::BuildDemoScene(e); });
}
BENCHMARK(BM_FrameDemoStreet)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(60)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The gameplay city with its models, from behind the player at street level (view 3) and from
// high above (view 1): the draw list's work (culling, level of detail, batching) shows in the
// drawCalls counter beside the frame time.
// The second argument 0 turns instancing off (every opaque sub-mesh its own call, still near to far).
void BM_FrameCity(benchmark::State& state) {
  int view = static_cast<int>(state.range(0));
  bool instancing = state.range(1) != 0;
  RunFrames(state, 1280, 720, [view, instancing](Engine& e) {
    e.System<GlRenderer>().drawList.instancing = instancing;
    content::BuildCityPreviewScene(e, view);
  });
}
BENCHMARK(BM_FrameCity)
    ->Args({3, 1})
    ->Args({3, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(30)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace mech
