// Changing form: what the twelve transformation objects of a robot cost to build at scene load,
// what one pose of a change costs, and a gameplay frame of the small arena while a change plays
// against one without.
#include <benchmark/benchmark.h>

#include "content/models/form_morph.h"
#include "content/scene/gameplay_scene.h"
#include "content/scene/transformations.h"
#include "gameplay/form_transformation.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/level_flow.h"
#include "platform/core/runtime.h"
#include "platform/store/prefs.h"
#include "player/player_controller.h"

namespace mech {
namespace {

constexpr PlayerType kForms[] = {PlayerType::Robot, PlayerType::Car, PlayerType::Flying, PlayerType::Animal};

std::vector<PlayerController*> BareForms(Engine& engine) {
  std::vector<PlayerController*> forms;
  for (PlayerType t : kForms) {
    auto& pc = engine.CreateObject(EnumName(t)).AddComponent<PlayerController>();
    pc.playerType = t;
    forms.push_back(&pc);
  }
  return forms;
}

void BM_BuildTransformationsOfOneRobot(benchmark::State& state) {
  Log::SetEcho(false);
  size_t objects = 0;
  for (auto _ : state) {
    Engine engine;
    auto forms = BareForms(engine);
    size_t before = engine.objectCount();
    content::BuildTransformations(engine, 0, forms);
    objects = engine.objectCount() - before;
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_BuildTransformationsOfOneRobot)->Unit(benchmark::kMillisecond);

// The jet into the bull: the pair with the most parts.
void BM_PoseOfAChange(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  auto forms = BareForms(engine);
  content::BuildTransformations(engine, 0, forms);
  content::models::FormMorph* morph = nullptr;
  for (const PlayerGroup& g : forms[2]->transformationGroups)
    if (g.playerType == PlayerType::Animal) morph = g.playerObject->GetComponent<content::models::FormMorph>();
  float p = 0.0f;
  for (auto _ : state) {
    morph->Pose(p);
    p = p > 1.0f ? 0.0f : p + 1.0f / 180.0f;
  }
  state.counters["pieces"] = morph->pieceCount();
}
BENCHMARK(BM_PoseOfAChange)->Unit(benchmark::kMicrosecond);

// range(0): 1 while the robot changes into the jet (restarted whenever it ends), 0 idle.
void BM_ArenaFrameChangingForm(benchmark::State& state) {
  Log::SetEcho(false);
  Prefs::UseMemory();
  Random::InitState(5);
  Engine engine;
  auto levels = ParseLevelSet(R"({"modes": [{"levels": [{"levelObjective": "x", "targetCount": 100000, )"
                              R"("maximumEnemiesAtATime": 1, "players": ["Robot"]}]}]})",
                              "bench");
  content::GameplaySceneOptions options;
  options.levels = *levels.levels;
  options.fullCity = false;
  content::BuildGameplayScene(engine, options);
  for (int i = 0; i < 60 * 4; i++) engine.Frame(1.0 / 60);
  GameplayController& gc = *GameplayController::Instance();
  gc.Part<LevelFlow>().StartGame();
  const bool changing = state.range(0) == 1;
  FormTransformation& change = gc.Part<FormTransformation>();
  for (auto _ : state) {
    if (changing && !change.isTransforming) {
      state.PauseTiming();
      if (gc.currentPlayerType == PlayerType::Robot)
        change.MakeMeAJet();
      else
        change.MakeMeARobot();
      state.ResumeTiming();
    }
    engine.Frame(1.0 / 60);
  }
  state.SetLabel(changing ? "changing form" : "idle");
}
BENCHMARK(BM_ArenaFrameChangingForm)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mech
