// The gameplay city: building it, baking its navigation surface from scratch, and one idle
// headless frame with the whole city loaded (the fixed cost every gameplay frame pays for it).
#include <benchmark/benchmark.h>

#include "content/city/city.h"
#include "platform/core/runtime.h"
#include "platform/nav/navigation_world.h"
#include "platform/render/mesh_renderer.h"

namespace {

void BM_BuildCity(benchmark::State& state) {
  mech::Log::SetEcho(false);
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<mech::Engine>();
    state.ResumeTiming();
    mech::content::CityLayout city = mech::content::BuildCity(*engine);
    benchmark::DoNotOptimize(city.buildings.size());
    state.PauseTiming();
    state.counters["objects"] = static_cast<double>(engine->FindObjectsOfType<mech::Transform>().size());
    state.counters["renderers"] = static_cast<double>(engine->FindObjectsOfType<mech::MeshRenderer>().size());
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildCity)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BakeCityNavigation(benchmark::State& state) {
  mech::Log::SetEcho(false);
  mech::Engine engine;
  mech::content::BuildCity(engine);
  auto& nav = engine.System<mech::NavigationWorld>();
  for (auto _ : state) {
    mech::NavigationWorld::ClearMemoryCache();  // a real bake every time, not the cached surface
    mech::NavBakeResult r = nav.Bake();
    if (!r.ok) state.SkipWithError("bake failed");
    state.counters["polygons"] = r.polygons;
  }
}
BENCHMARK(BM_BakeCityNavigation)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_IdleFrameWithCity(benchmark::State& state) {
  mech::Log::SetEcho(false);
  mech::Engine engine;
  mech::content::BuildCity(engine);
  engine.Frame(1.0 / 60.0);
  for (auto _ : state) engine.Frame(1.0 / 60.0);
}
BENCHMARK(BM_IdleFrameWithCity)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
