/*
 * Loads the level data, registers the scene builders and hands back the hooks that the run loop
 * calls. RegisterGame has to run before a scene is loaded, since the builders it registers are
 * what a later load runs. The builders and hooks are closures that outlive the call, so they hold
 * copies or look up the engine when they are called.
 */
#include "app/game_setup.h"

#include <cstdio>
#include <cstdlib>

#include "content/art/assembly.h"
#include "content/art/palette.h"
#include "content/art/primitives.h"
#include "content/models/models.h"
#include "content/models/part_spinner.h"
#include "content/scene/gameplay_scene.h"
#include "content/scene/main_menu_scene.h"
#include "content/scene/settings_screen.h"
#include "content/scene/test_ground_hud.h"
#include "content/scene/ui_kit.h"
#include "foundation/pref_keys.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/level_data.h"
#include "gameplay/level_targets.h"
#include "gameplay/player_vitals.h"
#include "platform/core/runtime.h"
#include "platform/kits/controllers/test_scene.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/store/prefs.h"
#include "player/autoplay_bot.h"

namespace mech::app {

GameHooks RegisterGame(const AppOptions& options) {
  std::string path = options.levels.value_or(DefaultLevelsPath());
  LevelLoadResult loaded = LoadLevelSet(path);
  if (!loaded.levels) {
    // A broken level file is a broken install: say exactly what is wrong and stop.
    std::fprintf(stderr, "mechshift: %s\n", loaded.error.c_str());
    std::exit(2);
  }
  // The main menu and gameplay builders each capture their own copy of the levels, so a scene can
  // be built again long after this function has returned.
  LevelSet levels = std::move(*loaded.levels);
  SceneRegistry::Register(0, "MainMenu", [levels](Engine& e) { content::BuildMainMenuScene(e, levels); });
  SceneRegistry::Register(1, "Gameplay", [levels](Engine& e) {
    content::GameplaySceneOptions o;
    o.levels = levels;
    content::BuildGameplayScene(e, o);
  });
  // Scenes 7 to 10: one form each on a test ground, for trying a controller on its own.
  const kits::FormDresser dressForm = [](GameObject& form, int kind) {
    GameObject& model = form.engine().CreateObject("Model", &form.transform());
    // front() needs at least one skin for every form kind; an empty list would be undefined
    // behaviour.
    const content::models::Skin& skin = content::models::FormSkins(kind).front();
    switch (kind) {
      case kits::kTestRobot:
        content::models::BuildRobotModel(model, skin);
        break;
      case kits::kTestCar: {
        content::models::BuildCarModel(model, skin);
        // The car controller finds its wheels by these names.
        const char* names[][2] = {{"WheelFL", "WheelFrontLeft"},
                                  {"WheelFR", "WheelFrontRight"},
                                  {"WheelRL", "WheelRearLeft"},
                                  {"WheelRR", "WheelRearRight"}};
        for (auto& n : names)
          if (Transform* w = model.transform().FindDeep(n[0])) w->gameObject().SetName(n[1]);
        break;
      }
      case kits::kTestJet:
        content::models::BuildJetModel(model, skin);
        break;
      default:
        content::models::BuildAnimalModel(model, skin);
        break;
    }
  };
  kits::RegisterControllerTestScenes(7, dressForm, content::BuildTestGroundHud);
  // Each test ground also opens the settings window.
  for (int form = kits::kTestRobot; form <= kits::kTestAnimal; form++) {
    // Test grounds sit at 7 plus the form's kind, so the kinds from kTestRobot to kTestAnimal must
    // stay consecutive and in step with the base index given above.
    const SceneInfo* ground = SceneRegistry::Find(7 + form);
    if (!ground) continue;
    // The scene's own builder is copied into the closure before the index is registered again.
    // Looking it up at build time instead could find this wrapper and recurse.
    SceneRegistry::Register(7 + form, ground->name, [build = ground->build](Engine& e) {
      build(e);
      content::AddTestGroundSettings(e);
    });
  }
  GameHooks hooks;
  hooks.status = [] {
    Engine& e = Engine::Get();
    // The controller is asked for only while scene 1 is active; with a null one the line is the
    // short form with the coins alone.
    GameplayController* gc = e.activeSceneIndex() == 1 ? GameplayController::Instance() : nullptr;
    std::string coins = std::to_string(Prefs::GetInt(keys::kCoins, keys::kCoinsAbsent));
    if (!gc) return "main menu, coins " + coins;
    // Level IDs count from 0 and are shown from 1, so ID 4 reads as level 5.
    return "mode " + std::to_string(gc->currentModeID) + " level " + std::to_string(gc->currentLevelID + 1) +
           ", target " + std::to_string(gc->Part<LevelTargets>().currentTargetAchieved) + ", coins " + coins +
           ", health " + std::to_string(gc->Part<PlayerVitals>().currentHealth) +
           (gc->phase.ended() ? ", level over" : "");
  };
  hooks.setAutoplay = [](bool on) {
    Engine& e = Engine::Get();
    // The bot is found by its object name, so turning autoplay on twice adds no second bot and
    // turning it off twice does nothing. The name here must match the one it is created with.
    GameObject* existing = e.Find("AutoplayBot");
    if (on && !existing) {
      GameObject& bot = e.CreateObject("AutoplayBot");
      bot.AddComponent<AutoplayBot>();
      e.DontDestroyOnLoad(bot);
      Log::Info("Autoplay: the bot is playing");
    } else if (!on && existing) {
      e.Destroy(existing);
    }
  };
  return hooks;
}

}  // namespace mech::app
