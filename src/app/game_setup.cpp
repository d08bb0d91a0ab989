#include "app/game_setup.h"

#include <cstdio>
#include <cstdlib>

#include "ads/advert_identifiers.h"
#include "content/art/assembly.h"
#include "content/art/palette.h"
#include "content/art/primitives.h"
#include "content/models/models.h"
#include "content/models/part_spinner.h"
#include "content/scene/gameplay_scene.h"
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
namespace {

// The main menu is still to come; until then scene 0 is a title card whose Play button starts the
// stored level (level 0 of the campaign on a new device).
void BuildTitleScene(Engine& engine) {
  using namespace content;
  // The advert manager lives on a main-menu object and stays for the rest of the run.
  CreateAdMediationManager(engine);
  // A robot turning on a lit stage, under the title.
  GameObject& cam = engine.CreateObject("MenuCamera");
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>().fieldOfView = 50.0f;
  cam.transform().SetPosition({0.0f, 2.2f, -7.5f});
  cam.transform().LookAt(Vec3(0.0f, 1.3f, 0.0f));
  GameObject& sun = engine.CreateObject("Sun");
  sun.transform().SetEulerAngles({45.0f, 30.0f, 0.0f});
  sun.AddComponent<Light>(LightType::Directional);
  GameObject& stage = engine.CreateObject("Stage");
  art::Part(stage, "Floor", art::MakeCylinder(3.0f, 0.3f, 48), art::palette::Concrete(), {0.0f, -0.15f, 0.0f});
  GameObject& robot = engine.CreateObject("Robot", &stage.transform());
  robot.transform().SetPosition({-1.4f, 0.0f, 0.0f});
  models::BuildRobotModel(robot, models::FormSkins(0).front());
  robot.AddComponent<models::PartSpinner>(Vec3(0.0f, 1.0f, 0.0f), 35.0f);
  GameObject& car = engine.CreateObject("Car", &stage.transform());
  car.transform().SetPosition({1.6f, 0.0f, 0.8f});
  car.transform().SetEulerAngles({0.0f, -35.0f, 0.0f});
  models::BuildCarModel(car, models::FormSkins(1).front());
  GameObject& canvas = MakeCanvas(engine, "MainMenu", 0);
  Label(canvas, "Title", "MECHSHIFT", 96, Anchor::At(0.5f, 0.86f), {0, 0}, {1000, 130}, {1.0f, 0.62f, 0.1f, 1.0f});
  Label(canvas, "Subtitle", "Robot. Car. Jet. Beast.", 28, Anchor::At(0.5f, 0.75f), {0, 0}, {800, 40});
  Label(canvas, "Controls",
        "WASD move   Shift run   Space jump / slam   Ctrl or click: missile   Alt or right click: gun   Q roll   M air raid",
        18, Anchor::At(0.5f, 0.12f), {0, 0}, {1200, 30}, {0.7f, 0.75f, 0.85f, 1.0f});
  MakeButton(canvas, "PlayButton", "PLAY", Anchor::At(0.5f, 0.24f), {0, 0}, {260, 80}, {0.2f, 0.85f, 0.35f, 1.0f},
             [] { SceneManager::LoadScene(1); });
}

}  // namespace

GameHooks RegisterGame(const AppOptions& options) {
  std::string path = options.levels.value_or(DefaultLevelsPath());
  LevelLoadResult loaded = LoadLevelSet(path);
  if (!loaded.levels) {
    // A broken level file is a broken install: say exactly what is wrong and stop.
    std::fprintf(stderr, "mechshift: %s\n", loaded.error.c_str());
    std::exit(2);
  }
  LevelSet levels = std::move(*loaded.levels);
  SceneRegistry::Register(0, "MainMenu", BuildTitleScene);
  SceneRegistry::Register(1, "Gameplay", [levels](Engine& e) {
    content::GameplaySceneOptions o;
    o.levels = levels;
    content::BuildGameplayScene(e, o);
  });
  // Scenes 7 to 10: one form each on a test ground, for trying a controller on its own.
  kits::RegisterControllerTestScenes(7, [](GameObject& form, int kind) {
    GameObject& model = form.engine().CreateObject("Model", &form.transform());
    const content::models::Skin& skin = content::models::FormSkins(kind).front();
    switch (kind) {
      case kits::kTestRobot: content::models::BuildRobotModel(model, skin); break;
      case kits::kTestCar: {
        content::models::BuildCarModel(model, skin);
        // The car controller finds its wheels by these names.
        const char* names[][2] = {{"WheelFL", "WheelFrontLeft"}, {"WheelFR", "WheelFrontRight"},
                                  {"WheelRL", "WheelRearLeft"}, {"WheelRR", "WheelRearRight"}};
        for (auto& n : names)
          if (Transform* w = model.transform().FindDeep(n[0])) w->gameObject().SetName(n[1]);
        break;
      }
      case kits::kTestJet: content::models::BuildJetModel(model, skin); break;
      default: content::models::BuildAnimalModel(model, skin); break;
    }
  });
  GameHooks hooks;
  hooks.status = [] {
    Engine& e = Engine::Get();
    GameplayController* gc = e.activeSceneIndex() == 1 ? GameplayController::Instance() : nullptr;
    std::string coins = std::to_string(Prefs::GetInt(keys::kCoins, keys::kCoinsAbsent));
    if (!gc) return "main menu, coins " + coins;
    return "mode " + std::to_string(gc->currentModeID) + " level " + std::to_string(gc->currentLevelID + 1) +
           ", target " + std::to_string(gc->Part<LevelTargets>().currentTargetAchieved) + ", coins " + coins +
           ", health " + std::to_string(gc->Part<PlayerVitals>().currentHealth) +
           (gc->phase.ended() ? ", level over" : "");
  };
  hooks.setAutoplay = [](bool on) {
    Engine& e = Engine::Get();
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
