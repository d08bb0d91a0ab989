/*
 * Fits the game's rules into the general movement controllers by filling their hook slots. Install
 * looks for each controller kind on the form and passes over those it lacks. The hooks look up the
 * cutscene, level and gameplay singletons at call time, so they may be installed before these
 * exist.
 */
#include "player/controller_hooks.h"

#include "gameplay/gameplay_controller.h"
#include "gameplay/mode_level.h"
#include "gameplay/player_vitals.h"
#include "menu/cutscene_ui.h"
#include "platform/kits/controllers/car_controller.h"
#include "platform/kits/controllers/flight_controller.h"
#include "platform/kits/controllers/third_person_controller.h"
#include "platform/render/camera.h"
#include "player/character_recovery.h"

namespace mech::controller_hooks {
namespace {

bool CutscenePlaying() {
  CutsceneUI* cut = CutsceneUI::Instance();
  return cut && cut->isCutscene;
}

void ClampAltitude(FlightController& jet) {
  LevelController* level = LevelController::Instance();
  if (!level || !level->levelModel) return;
  Vec3 p = jet.transform().position();
  float clamped = std::clamp(p.y, static_cast<float>(level->levelModel->playerMinHeight),
                             static_cast<float>(level->levelModel->playerMaxHeight));
  // Writes the position only when a limit was crossed: with limits of 10 and 100, a height of 120
  // becomes 100, while 50 causes no write.
  if (clamped != p.y) jet.transform().SetPosition({p.x, clamped, p.z});
}

}  // namespace

void Install(GameObject& form) {
  if (auto* tp = form.GetComponent<ThirdPersonController>()) {
    tp->inputBlockHook = [] {
      // Reading input also means the robot's main camera: the third-person rig of the scene.
      return CutscenePlaying();
    };
    // The cast drops the fraction, so an amount of 12.7 is passed on as 12.
    tp->damageHook = [](ThirdPersonController&, float amount) {
      if (GameplayController* gc = GameplayController::Instance())
        gc->Part<PlayerVitals>().TakeDamage(static_cast<int>(amount));
    };
    auto* recovery = form.GetComponent<CharacterRecovery>();
    if (!recovery) recovery = &form.AddComponent<CharacterRecovery>();
    // The hook keeps a Ref and tests it, since the component may be gone when the controller
    // calls.
    tp->healthCheckHook = [recovery = Ref<CharacterRecovery>(recovery)](ThirdPersonController&) {
      if (recovery) recovery->AfterHealthCheck();
    };
  }
  if (auto* car = form.GetComponent<CarController>()) {
    car->skipUpdateHook = CutscenePlaying;
    car->skipFixedUpdateHook = CutscenePlaying;
  }
  if (auto* jet = form.GetComponent<FlightController>()) jet->endOfFixedUpdateHook = ClampAltitude;
}

}  // namespace mech::controller_hooks
