// The main menu scene: how long building it takes (a menu start, and every Home from a level),
// and one frame of it with every screen's motion at rest.
#include <benchmark/benchmark.h>

#include "content/scene/main_menu_scene.h"
#include "platform/core/runtime.h"
#include "platform/store/prefs.h"
#include "settings/player_settings.h"
#include "settings/settings_model.h"
#include "settings/settings_window.h"

namespace mech {
namespace {

LevelSet Levels() {
  LevelLoadResult r = LoadLevelSet(DefaultLevelsPath());
  return r.levels.value_or(LevelSet{});
}

void BM_BuildMainMenuScene(benchmark::State& state) {
  Log::SetEcho(false);
  Prefs::UseMemory();
  LevelSet levels = Levels();
  for (auto _ : state) {
    Engine engine;
    content::BuildMainMenuScene(engine, levels);
    benchmark::DoNotOptimize(engine.activeSceneIndex());
  }
}
BENCHMARK(BM_BuildMainMenuScene)->Unit(benchmark::kMillisecond);

void BM_MainMenuFrame(benchmark::State& state) {
  Log::SetEcho(false);
  Prefs::UseMemory();
  Prefs::SetInt("ConsentAccepted", 1);
  Prefs::SetInt("First1", 2);
  LevelSet levels = Levels();
  Engine engine;
  content::BuildMainMenuScene(engine, levels);
  for (int i = 0; i < 300; i++) engine.Frame(1.0 / 60.0);
  for (auto _ : state) engine.Frame(1.0 / 60.0);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

// The same frame with the settings window open on its busiest page (every label refreshed each
// frame), against BM_MainMenuFrame for what the open window adds.
void BM_MainMenuFrameWithSettingsOpen(benchmark::State& state) {
  Log::SetEcho(false);
  Prefs::UseMemory();
  Prefs::SetInt("ConsentAccepted", 1);
  Prefs::SetInt("First1", 2);
  LevelSet levels = Levels();
  Engine engine;
  content::BuildMainMenuScene(engine, levels);
  for (int i = 0; i < 300; i++) engine.Frame(1.0 / 60.0);
  SettingsModel* model = engine.FindObjectsOfType<SettingsModel>().front();
  model->Open();
  model->window->ShowPage(1);  // the display page: six rows
  for (auto _ : state) engine.Frame(1.0 / 60.0);
}
BENCHMARK(BM_MainMenuFrameWithSettingsOpen)->Unit(benchmark::kMicrosecond);

// Start-up: every stored setting read, checked and applied.
void BM_LoadStoredSettings(benchmark::State& state) {
  Log::SetEcho(false);
  Prefs::UseMemory();
  Engine engine;
  for (auto _ : state) settings::LoadStored();
}
BENCHMARK(BM_LoadStoredSettings)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mech
