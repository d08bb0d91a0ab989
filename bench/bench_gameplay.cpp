// One gameplay frame (logic, physics, navigation, animation) in the full city with 100 live
// soldiers, against the 16.7 ms budget of 60 frames a second; and the same city with its street
// life, frame by frame, for the spread of frame times (p50 and p99) and not only their middle.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/scene/effects.h"
#include "content/scene/gameplay_scene.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/level_flow.h"
#include "platform/core/runtime.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/navigation_world.h"
#include "platform/store/prefs.h"
#include "player/player_controller.h"
#include "world/character_anim_script.h"
#include "world/spawn_controller.h"
#include "world/traffic_ai.h"

namespace mech {
namespace {

// The full city on an endless level of `levelFields`, started, with `wanted` soldiers alive and
// a second of play behind it.
SpawnController& CityWithSoldiers(Engine& engine, const std::string& levelFields, int wanted) {
  Log::SetEcho(false);
  Prefs::UseMemory();
  Random::InitState(5);
  auto levels = ParseLevelSet(R"({"modes": [{"levels": [{"levelObjective": "x", "targetCount": 100000, )"
                              R"("maximumEnemiesAtATime": 100, "isEndless": true, "players": ["Robot"])" +
                                  levelFields + "}]}]}",
                              "bench");
  content::GameplaySceneOptions options;
  options.levels = *levels.levels;
  content::BuildGameplayScene(engine, options);
  for (int i = 0; i < 60 * 4; i++) engine.Frame(1.0 / 60);
  GameplayController::Instance()->Part<LevelFlow>().StartGame();
  SpawnController& spawner = *SpawnController::Instance();
  Transform* parent = &spawner.spawnModel->TargetParent->transform();
  const auto& points = spawner.spawnModel->spawnTransforms;
  for (int i = spawner.currentInstancedEnemies; i < wanted; i++) {
    Transform* point = points[static_cast<size_t>(i) % points.size()].get();
    engine.Instantiate(content::SoldierPrefab(i % 2 == 0), point->position() + Vec3(static_cast<float>(i % 5), 0, 0),
                       Identity(), parent);
    spawner.currentInstancedEnemies++;
  }
  spawner.maxEnemyAtATime = wanted;  // the spawner holds, the soldiers stay
  for (int i = 0; i < 60; i++) engine.Frame(1.0 / 60);
  return spawner;
}

// The level's default street life drives and walks beside the soldiers.
void BM_GameplayFrame(benchmark::State& state) {
  Engine engine;
  SpawnController& spawner = CityWithSoldiers(engine, "", static_cast<int>(state.range(0)));
  for (auto _ : state) engine.Frame(1.0 / 60);
  state.counters["soldiers"] = static_cast<double>(spawner.currentInstancedEnemies);
  state.counters["objects"] = static_cast<double>(engine.objectCount());
  state.SetLabel("budget 16.7 ms");
}

// Times every frame on its own (`beforeFrame`, untimed, runs ahead of each) and reports p50 and
// p99 of the whole simulated frame as counters.
void TimeFrames(benchmark::State& state, Engine& engine, const std::function<void()>& beforeFrame = {}) {
  std::vector<double> frames;
  for (auto _ : state) {
    if (beforeFrame) beforeFrame();
    auto t0 = std::chrono::steady_clock::now();
    engine.Frame(1.0 / 60);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    frames.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
  }
  std::sort(frames.begin(), frames.end());
  auto at = [&](double q) {
    return frames.empty() ? 0.0 : frames[static_cast<size_t>(q * static_cast<double>(frames.size() - 1))];
  };
  state.counters["p50_ms"] = at(0.50);
  state.counters["p99_ms"] = at(0.99);
}

// 100 soldiers, and as many traffic cars and civilians each as range 1 says. Every frame is timed
// on its own: p50 and p99 of the whole simulated frame are the counters.
void BM_StreetLifeFrame(benchmark::State& state) {
  Engine engine;
  const std::string life = std::to_string(state.range(1));
  SpawnController& spawner = CityWithSoldiers(engine, R"(, "trafficCars": )" + life + R"(, "civilians": )" + life,
                                              static_cast<int>(state.range(0)));
  TimeFrames(state, engine);
  state.counters["soldiers"] = static_cast<double>(spawner.currentInstancedEnemies);
  state.counters["cars"] = static_cast<double>(engine.FindObjectsOfType<TrafficAI>().size());
  state.counters["civilians"] = static_cast<double>(engine.FindObjectsOfType<CharacterAnimScript>().size());
  state.SetLabel("goal p99 2 ms on one core");
}
BENCHMARK(BM_StreetLifeFrame)
    ->Args({25, 50})
    ->Args({50, 50})
    ->Args({100, 50})
    ->Args({100, 0})
    ->Args({200, 50})
    ->Args({400, 50})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1200);

// The crowd's avoidance at range 1's quality (1 Low, 2 Medium, 4 High) for the agents near the
// camera, with range 2 saying whether those far from it drop to Low (1) or keep the same (0, as
// every agent did before the far rule). 50 cars and 50 passers-by; p50 and p99 as above.
void BM_CrowdAvoidanceFrame(benchmark::State& state) {
  Engine engine;
  SpawnController& spawner =
      CityWithSoldiers(engine, R"(, "trafficCars": 50, "civilians": 50)", static_cast<int>(state.range(0)));
  NavigationWorld& nav = engine.System<NavigationWorld>();
  CrowdAvoidance avoidance = nav.avoidance();
  avoidance.quality = static_cast<NavAvoidance>(state.range(1));
  avoidance.farQuality = state.range(2) ? NavAvoidance::Low : avoidance.quality;
  nav.SetAvoidance(avoidance);
  TimeFrames(state, engine);
  state.counters["soldiers"] = static_cast<double>(spawner.currentInstancedEnemies);
  state.SetLabel(std::string(EnumName(avoidance.quality)) + " near, " + EnumName(avoidance.farQuality) + " far");
}
BENCHMARK(BM_CrowdAvoidanceFrame)
    ->ArgsProduct({{200, 400}, {2}, {0, 1}})
    ->Args({200, 4, 1})
    ->Args({400, 4, 1})
    ->Args({400, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1200);

// The street-life frame with the player on the move: the robot runs a circle of 12 units round
// where it stood at 6 units a second, so that every chaser's destination changes every step, as in
// play (in the frames above the player stands still).
void BM_ChaseFrame(benchmark::State& state) {
  Engine engine;
  SpawnController& spawner =
      CityWithSoldiers(engine, R"(, "trafficCars": 50, "civilians": 50)", static_cast<int>(state.range(0)));
  Transform& player = GameplayController::Instance()->currentPlayerController->transform();
  const Vec3 centre = player.position() - Vec3(12.0f, 0.0f, 0.0f);
  float angle = 0.0f;
  TimeFrames(state, engine, [&] {
    angle += 6.0f / 12.0f / 60.0f;
    player.SetPosition(centre + Vec3(12.0f * std::cos(angle), 0.0f, 12.0f * std::sin(angle)));
  });
  state.counters["soldiers"] = static_cast<double>(spawner.currentInstancedEnemies);
  state.SetLabel("player running");
}
BENCHMARK(BM_ChaseFrame)->Arg(200)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1200);

BENCHMARK(BM_GameplayFrame)
    ->Arg(100)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->MinTime(2.0);

}  // namespace
}  // namespace mech
