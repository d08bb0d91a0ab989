// Frame time of the OpenGL renderer at 1280x720: 300 meshes and a full HUD, drawn by whatever
// GL the display offers (llvmpipe under xvfb-run). Run it as
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench_render
// Without a display it skips with a message.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "content/art/demo_scene.h"
#include "content/city/city_preview_scene.h"
#include "platform/backend/sdl/gl_renderer.h"
#include "platform/backend/sdl/sdl_window.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/draw_list.h"
#include "platform/render/frustum.h"
#include "platform/render/occluder.h"
#include "platform/render/occlusion_buffer.h"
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

// Headless: the CPU side of one camera pass over the city (views as above), each pass timed on
// its own for p50 and p99. The draw list keeps boxes between passes, picks LOD levels and
// batches; "Uncached" is the list as it was built before: every box worked out again, one draw
// per sub-mesh, sorted by the distance to the box's centre.
struct CityPass {
  Engine engine;
  Camera* camera = nullptr;
  explicit CityPass(int view) {
    Log::SetEcho(false);
    Screen::Set(1280, 720, 96.0f);
    content::BuildCityPreviewScene(engine, view);
    engine.Frame(1.0 / 60.0);
    camera = engine.System<RenderWorld>().MainCamera();
  }
};

void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[static_cast<size_t>(q * static_cast<double>(micros.size() - 1))]; };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
}

template <class Fn>
void TimedPasses(benchmark::State& state, Fn&& pass) {
  std::vector<double> micros;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    pass();
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    micros.push_back(us);
    state.SetIterationTime(us / 1e6);
  }
  ReportPercentiles(state, micros);
}

// The third argument 1 adds the occlusion pass (buildings drawn into the CPU depth buffer, every
// box in view tested against it): "occluded" renderers are left out, "triangles" is what the
// list still draws.
void BM_CityDrawList(benchmark::State& state) {
  CityPass city(static_cast<int>(state.range(0)));
  DrawListOptions options;
  options.instancing = state.range(1) != 0;
  options.occlusion = state.range(2) != 0;
  DrawListBuilder builder;
  DrawList list;
  RenderWorld& world = city.engine.System<RenderWorld>();
  TimedPasses(state, [&] { builder.Build(world, *city.camera, options, list); });
  double triangles = 0.0;
  for (const DrawBatch& b : list.opaque)
    triangles += static_cast<double>(b.renderer->mesh->GetSubMesh(b.subMesh).indexCount / 3) * b.instanceCount;
  for (const DrawItem& d : list.transparent) triangles += d.renderer->mesh->GetSubMesh(d.subMesh).indexCount / 3;
  state.counters["renderers"] = static_cast<double>(world.renderers().size());
  state.counters["visible"] = static_cast<double>(list.visible.size());
  state.counters["occluded"] = static_cast<double>(list.occluded.size());
  state.counters["triangles"] = triangles;
  state.counters["drawCalls"] = static_cast<double>(list.opaque.size() + list.transparent.size());
}
BENCHMARK(BM_CityDrawList)
    ->Args({3, 1, 0})
    ->Args({3, 1, 1})
    ->Args({3, 0, 0})
    ->Args({1, 1, 0})
    ->Args({1, 1, 1})
    ->Args({1, 0, 0})
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(300)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The occlusion pass alone: the buildings in view drawn into the buffer, then every renderer's
// box in the view volume tested (what BM_CityDrawList's occlusion rows add, without the list).
void BM_CityOcclusionPass(benchmark::State& state) {
  CityPass city(static_cast<int>(state.range(0)));
  RenderWorld& world = city.engine.System<RenderWorld>();
  const Camera& cam = *city.camera;
  const Frustum frustum(cam.projectionMatrix() * cam.worldToCameraMatrix());
  std::vector<const Bounds*> boxes;
  for (MeshRenderer* r : world.renderers())
    if (r->mesh && frustum.Touches(r->worldBounds())) boxes.push_back(&r->worldBounds());
  OcclusionBuffer buffer;
  int hidden = 0;
  TimedPasses(state, [&] {
    buffer.Begin(cam.worldToCameraMatrix(), cam.projectionMatrix(), cam.nearClipPlane, cam.aspect());
    for (Occluder* o : world.occluders())
      if (frustum.Touches(o->worldBounds()))
        for (const Mat4& m : o->worldBoxes()) buffer.AddOccluder(m);
    buffer.Finish();
    hidden = 0;
    for (const Bounds* b : boxes) hidden += buffer.MayBeVisible(*b) ? 0 : 1;
  });
  state.counters["occluders"] = buffer.occluders();
  state.counters["tested"] = static_cast<double>(boxes.size());
  state.counters["hidden"] = hidden;
}
BENCHMARK(BM_CityOcclusionPass)
    ->Arg(3)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(300)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_CityDrawListUncached(benchmark::State& state) {
  CityPass city(static_cast<int>(state.range(0)));
  RenderWorld& world = city.engine.System<RenderWorld>();
  const Camera& cam = *city.camera;
  struct Draw {
    MeshRenderer* renderer;
    int subMesh;
    Material* material;
    float distance;
  };
  std::vector<Draw> opaque;
  TimedPasses(state, [&] {
    opaque.clear();
    Frustum frustum(cam.projectionMatrix() * cam.worldToCameraMatrix());
    Vec3 camPos = cam.transform().position();
    for (MeshRenderer* r : world.renderers()) {
      if (!r->mesh || !cam.CullsIn(r->gameObject().layer())) continue;
      Bounds box;
      Mat4 m = r->transform().localToWorldMatrix();
      const Bounds& local = r->mesh->bounds();
      for (int i = 0; i < 8; i++)
        box.Encapsulate(
            Vec3(m * Vec4(local.center + local.extents * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1), 1.0f)));
      if (!frustum.Touches(box)) continue;
      float dist = glm::length(box.center - camPos);
      for (int i = 0; i < r->mesh->subMeshCount(); i++) opaque.push_back({r, i, r->MaterialFor(i), dist});
    }
    std::sort(opaque.begin(), opaque.end(), [](const Draw& a, const Draw& b) { return a.distance < b.distance; });
    benchmark::DoNotOptimize(opaque.data());
  });
  state.counters["drawCalls"] = static_cast<double>(opaque.size());
}
BENCHMARK(BM_CityDrawListUncached)
    ->Arg(3)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(300)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Renderers leaving the render world between passes, as in play (a soldier's parts, a wreck, a
// pickup): `leavers` renderers from anywhere in the list are switched off and the list is read
// again, as the next pass reads it (the time is the switching off and the list's close-up; they are
// switched on again after, untimed).
void BM_CityLeavers(benchmark::State& state) {
  CityPass city(static_cast<int>(state.range(0)));
  const int leavers = static_cast<int>(state.range(1));
  RenderWorld& world = city.engine.System<RenderWorld>();
  std::mt19937 rng(3);
  std::vector<MeshRenderer*> off;
  std::vector<double> micros;
  for (auto _ : state) {
    for (MeshRenderer* r : off) r->SetEnabled(true);  // the last pass's leavers come back first
    off.clear();
    const auto& listed = world.renderers();
    for (int i = 0; i < leavers; i++) {
      MeshRenderer* r = listed[rng() % listed.size()];
      if (std::find(off.begin(), off.end(), r) == off.end()) off.push_back(r);
    }
    const auto t0 = std::chrono::steady_clock::now();
    for (MeshRenderer* r : off) r->SetEnabled(false);
    benchmark::DoNotOptimize(world.renderers().data());
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    micros.push_back(us);
    state.SetIterationTime(us / 1e6);
  }
  ReportPercentiles(state, micros);
  state.counters["renderers"] = static_cast<double>(world.renderers().size());
}
BENCHMARK(BM_CityLeavers)
    ->Args({3, 1})
    ->Args({3, 16})
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(2000)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The city's end: every renderer leaves the render world as its object goes.
void BM_CityTeardown(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto city = std::make_unique<CityPass>(3);
    state.counters["renderers"] = static_cast<double>(city->engine.System<RenderWorld>().renderers().size());
    state.ResumeTiming();
    city.reset();
  }
}
BENCHMARK(BM_CityTeardown)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace mech
