// Navigation costs on a city the size of a level: one crowd step with 100 and with 400 agents
// walking the streets, and baking the walkable surface of a 300 x 300 city with 100 buildings
// (the cache cleared first, so every iteration runs Recast).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/nav/navigation_world.h"

namespace {

using namespace mech;

constexpr float kCitySide = 300.0f;

void AddBox(Engine& engine, Vec3 center, Vec3 size, NavSourceArea area) {
  GameObject& go = engine.CreateObject("Box");
  go.transform().SetPosition(center);
  auto& src = go.AddComponent<NavMeshSource>();
  src.SetBox(Vec3(0.0f), size);
  src.area = area;
}

// A 10 x 10 grid of blocks with one building each, every other roof walkable; streets between.
void BuildCity(Engine& engine) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> footprint(12.0f, 20.0f), height(8.0f, 40.0f);
  AddBox(engine, Vec3(0, -0.5f, 0), Vec3(kCitySide, 1, kCitySide), NavSourceArea::Walkable);
  const float block = kCitySide / 10.0f;
  for (int i = 0; i < 100; ++i) {
    const float x = -kCitySide / 2 + block * (static_cast<float>(i % 10) + 0.5f);
    const float z = -kCitySide / 2 + block * (static_cast<float>(i / 10) + 0.5f);
    const Vec3 size(footprint(rng), height(rng), footprint(rng));
    AddBox(engine, Vec3(x, size.y / 2, z), size, i % 2 ? NavSourceArea::Walkable : NavSourceArea::Obstacle);
  }
}

// A point on the street grid: the lines between blocks.
Vec3 StreetPoint(std::mt19937& rng) {
  std::uniform_int_distribution<int> line(0, 10);
  std::uniform_real_distribution<float> along(-kCitySide / 2 + 2, kCitySide / 2 - 2);
  const float across = -kCitySide / 2 + 30.0f * static_cast<float>(line(rng));
  const float clamped = std::clamp(across, -kCitySide / 2 + 2, kCitySide / 2 - 2);
  return (rng() & 1) ? Vec3(clamped, 0, along(rng)) : Vec3(along(rng), 0, clamped);
}

void BM_BakeCity(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  BuildCity(engine);
  auto& world = engine.System<NavigationWorld>();
  NavBakeResult r;
  for (auto _ : state) {
    NavigationWorld::ClearMemoryCache();
    r = world.Bake();
    benchmark::DoNotOptimize(r.polygons);
  }
  state.counters["triangles"] = r.triangles;
  state.counters["polygons"] = r.polygons;
  state.counters["tiles"] = r.tiles;
}
BENCHMARK(BM_BakeCity)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BakeCityFromMemoryCache(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  BuildCity(engine);
  auto& world = engine.System<NavigationWorld>();
  world.Bake();
  for (auto _ : state) benchmark::DoNotOptimize(world.Bake().polygons);
}
BENCHMARK(BM_BakeCityFromMemoryCache)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CrowdStep(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  BuildCity(engine);
  auto& world = engine.System<NavigationWorld>();
  world.Bake();
  std::mt19937 rng(11);
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject& go = engine.CreateObject("Soldier");
    go.SetActive(false);
    go.transform().SetPosition(StreetPoint(rng));
    agents.push_back(&go.AddComponent<NavMeshAgent>());
    go.SetActive(true);
    agents.back()->SetDestination(StreetPoint(rng));
  }
  constexpr float dt = 1.0f / 60.0f;
  for (int i = 0; i < 60; ++i) world.Step(dt);
  int frame = 0;
  for (auto _ : state) {
    world.Step(dt);
    // Twice a second, soldiers that got there pick somewhere new, so the crowd never settles.
    if (++frame % 30 == 0) {
      for (NavMeshAgent* a : agents)
        if (!a->pathPending() && a->remainingDistance() < 1.0f) a->SetDestination(StreetPoint(rng));
    }
  }
  state.counters["onMesh"] = world.activeAgentCount();
}
BENCHMARK(BM_CrowdStep)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The soldiers' path test: street to street across the city, and from a walkable roof (odd
// buildings) to the street, which ends as a partial path.
void BM_PathTest(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  BuildCity(engine);
  auto& world = engine.System<NavigationWorld>();
  world.Bake();
  std::mt19937 rng(5);
  const bool fromRoof = state.range(0) == 1;
  std::vector<std::pair<Vec3, Vec3>> pairs;
  for (int i = 0; i < 64; ++i) {
    Vec3 from = StreetPoint(rng);
    if (fromRoof) {
      const int b = 2 * static_cast<int>(rng() % 50) + 1;
      from = Vec3(-kCitySide / 2 + 30.0f * (b % 10 + 0.5f), 60.0f, -kCitySide / 2 + 30.0f * (b / 10 + 0.5f));
      from = world.SamplePosition(from, 61.0f).value_or(from);
    }
    pairs.emplace_back(from, StreetPoint(rng));
  }
  NavMeshPath path;
  size_t i = 0, partial = 0;
  for (auto _ : state) {
    const auto& [from, to] = pairs[i++ % pairs.size()];
    benchmark::DoNotOptimize(world.CalculatePath(from, to, path));
    partial += path.status == NavMeshPathStatus::Partial;
  }
  state.counters["partialShare"] = static_cast<double>(partial) / static_cast<double>(i);
}
BENCHMARK(BM_PathTest)
    ->ArgName("fromRoof")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
