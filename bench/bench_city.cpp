// The gameplay city: building it, baking its navigation surface from scratch, one idle headless
// frame with the whole city loaded (the fixed cost every gameplay frame pays for it), and the follow
// camera's probe for a clear view (which a camera makes twice a frame), with the share of it spent
// on the leaves and lamp heads that only the cameras see.
#include <benchmark/benchmark.h>

#include "content/city/city.h"
#include "platform/core/runtime.h"
#include "platform/kits/cameras/camera_obstacle.h"
#include "platform/kits/cameras/camera_probe.h"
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

// Pivots at head height all over the map, each looking back and up as the default view does.
struct Probe {
  mech::Vec3 from, direction;
};
std::vector<Probe> CameraProbes() {
  std::vector<Probe> probes;
  mech::Random::InitState(11);
  for (int i = 0; i < 256; i++) {
    float yaw = mech::Random::Range(0.0f, 360.0f);
    mech::Vec3 d = mech::FromEuler(mech::Vec3(-12.0f, yaw, 0.0f)) * mech::Vec3(0.0f, 0.0f, -1.0f);
    probes.push_back({mech::Vec3(mech::Random::Range(-150.0f, 150.0f), 2.8f, mech::Random::Range(-150.0f, 150.0f)), d});
  }
  return probes;
}

// Arg 0: the whole probe; 1: the camera obstacles' part of it.
void BM_CameraProbeInTheCity(benchmark::State& state) {
  mech::Log::SetEcho(false);
  mech::Engine engine;
  mech::content::BuildCity(engine);
  engine.Frame(1.0 / 60.0);
  const std::vector<Probe> probes = CameraProbes();
  const bool obstaclesOnly = state.range(0) == 1;
  size_t i = 0;
  for (auto _ : state) {
    const Probe& p = probes[i++ % probes.size()];
    benchmark::DoNotOptimize(
        obstaclesOnly ? mech::kits::CameraObstacleDistance(engine, p.from, p.direction, 9.0f, 0.25f, ~0, nullptr)
                      : mech::kits::ClearDistance(engine, p.from, p.direction, 9.0f, 0.25f, ~0, nullptr));
  }
  state.counters["obstacles"] = static_cast<double>(engine.FindObjectsOfType<mech::CameraObstacle>().size());
}
BENCHMARK(BM_CameraProbeInTheCity)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
