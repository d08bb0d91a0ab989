// The main menu scene: how long building it takes (a menu start, and every Home from a level),
// and one frame of it with every screen's motion at rest.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "content/scene/main_menu_scene.h"
#include "foundation/constants.h"
#include "menu/main_menu_controller.h"
#include "platform/core/runtime.h"
#include "platform/store/clock.h"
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

// A title frame as a player has it, the settings in their file: the next bonus's countdown
// ticking (arg 0: the last bonus 2 h ago), or a day gone by while the menu is open, so that the
// countdown's measurement raises the offer flag (arg 1: 25 h ago). What a frame reads from and
// writes to the file shows here.
void BM_MainMenuFrameOnDisk(benchmark::State& state) {
  Log::SetEcho(false);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("mech_bench_menu_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  Prefs::Open(dir.string());
  Prefs::SetInt("ConsentAccepted", 1);
  Prefs::SetInt("First1", 2);
  Prefs::SetInt("FirstP", 3);
  Constants::SetDailyBonusNumber(1);
  Constants::SetDailyBonusDontShowAgain(0);
  const double hoursAgo = state.range(0) == 0 ? 2.0 : 25.0;
  Constants::SetDailyBonusLastTime(ToDateStampText(Clock::Now() + TimeSpan::FromSeconds(-hoursAgo * 3600.0)));
  LevelSet levels = Levels();
  {
    Engine engine;
    content::BuildMainMenuScene(engine, levels);
    for (int i = 0; i < 300; i++) engine.Frame(1.0 / 60.0);
    MainMenuModel& m = *MainMenuController::Instance()->mainMenuModel;
    if (m.DailyRewardPanel) m.DailyRewardPanel->SetActive(false);
    if (m.UIMainMenu) m.UIMainMenu->SetActive(true);
    Constants::SetDailyBonusDontShowAgain(0);
    for (auto _ : state) engine.Frame(1.0 / 60.0);
  }
  Prefs::UseMemory();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MainMenuFrameOnDisk)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
