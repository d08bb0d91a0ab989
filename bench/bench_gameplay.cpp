// One gameplay frame (logic, physics, navigation, animation) in the full city with 100 live
// soldiers, against the 16.7 ms budget of 60 frames a second.
#include <benchmark/benchmark.h>

#include "content/scene/effects.h"
#include "content/scene/gameplay_scene.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/level_flow.h"
#include "platform/core/runtime.h"
#include "platform/store/prefs.h"
#include "world/spawn_controller.h"

namespace mech {
namespace {

void BM_GameplayFrame(benchmark::State& state) {
  Log::SetEcho(false);
  Prefs::UseMemory();
  Random::InitState(5);
  Engine engine;
  auto levels = ParseLevelSet(
      R"({"modes": [{"levels": [{"levelObjective": "x", "targetCount": 100000, "maximumEnemiesAtATime": 100, "isEndless": true, "players": ["Robot"]}]}]})",
      "bench");
  content::GameplaySceneOptions options;
  options.levels = *levels.levels;
  content::BuildGameplayScene(engine, options);
  for (int i = 0; i < 60 * 4; i++) engine.Frame(1.0 / 60);
  GameplayController::Instance()->Part<LevelFlow>().StartGame();
  SpawnController& spawner = *SpawnController::Instance();
  Transform* parent = &spawner.spawnModel->TargetParent->transform();
  const int wanted = static_cast<int>(state.range(0));
  for (int i = spawner.currentInstancedEnemies; i < wanted; i++) {
    Transform* point = spawner.spawnModel->spawnTransforms[static_cast<size_t>(i) % spawner.spawnModel->spawnTransforms.size()].get();
    engine.Instantiate(content::SoldierPrefab(i % 2 == 0), point->position() + Vec3(static_cast<float>(i % 5), 0, 0), Identity(), parent);
    spawner.currentInstancedEnemies++;
  }
  spawner.maxEnemyAtATime = wanted;  // the spawner holds, the soldiers stay
  for (int i = 0; i < 60; i++) engine.Frame(1.0 / 60);
  for (auto _ : state) engine.Frame(1.0 / 60);
  state.counters["soldiers"] = static_cast<double>(spawner.currentInstancedEnemies);
  state.counters["objects"] = static_cast<double>(engine.objectCount());
  state.SetLabel("budget 16.7 ms");
}
BENCHMARK(BM_GameplayFrame)->Arg(100)->Arg(10)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(2.0);

}  // namespace
}  // namespace mech
