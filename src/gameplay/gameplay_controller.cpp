/*
 * Runs the hub component of a gameplay level: it adds the concern components to its own object,
 * publishes their bindings together with its own, and looks up the current mode and a form's
 * camera. Awake sets the banner adverts, then adds the concerns. Bind registers the shared fields,
 * then the phase properties, and last hands the same binder to each concern. The phase flags store
 * nothing themselves; they read and write `phase`.
 */
#include "gameplay/gameplay_controller.h"

#include "ads/ads_utility.h"
#include "gameplay/boss_encounter.h"
#include "gameplay/endless_adverts.h"
#include "gameplay/fire_control.h"
#include "gameplay/form_transformation.h"
#include "gameplay/hud_view.h"
#include "gameplay/level_end.h"
#include "gameplay/level_exit.h"
#include "gameplay/level_flow.h"
#include "gameplay/level_targets.h"
#include "gameplay/mode_level.h"
#include "gameplay/pause_control.h"
#include "gameplay/player_forms.h"
#include "gameplay/player_vitals.h"
#include "platform/core/binding_json.h"
#include "platform/render/camera.h"
#include "player/player_controller.h"

namespace mech {
namespace {

// A compile-time list of component types. Both functions expand the pack with a comma fold, which
// runs left to right, so the order of the template arguments is the order of adding and of
// exposing.
template <class... Cs>
struct ConcernList {
  // Looks for each type before adding it, so a repeated call creates no duplicates. That matters
  // because Part() can run this before Awake does.
  static void AddMissing(GameObject& go) {
    auto add = [&go]<class C>() {
      if (!go.GetComponent<C>()) go.AddComponent<C>();
    };
    (add.template operator()<Cs>(), ...);
  }
  static void Expose(TypeBinder<GameplayController>& b) {
    auto expose = [&b]<class C>() {
      ConcernBinder<C> cb(b);
      C::Expose(cb);
    };
    (expose.template operator()<Cs>(), ...);
  }
};

// The level's concerns, added with the hub in this order (which is also the order they think
// in). A new concern is one more entry here.
using Concerns = ConcernList<LevelFlow, PlayerForms, HudView, PlayerVitals, LevelTargets, FireControl, LevelEnd,
                             LevelExit, PauseControl, EndlessAdverts, FormTransformation, BossEncounter>;

}  // namespace

void GameplayController::Bind(TypeBinder<GameplayController>& b) {
  b.Field("currentPlayer", &GameplayController::currentPlayer)
      .Field("currentModeID", &GameplayController::currentModeID)
      .Field("currentLevelID", &GameplayController::currentLevelID)
      .Field("currentPlayerID", &GameplayController::currentPlayerID)
      .Field("isCivilianAlert", &GameplayController::isCivilianAlert)
      .Field("isEndless", &GameplayController::isEndless)
      .Field("currentPlayerType", &GameplayController::currentPlayerType)
      .Field("farClipPlane", &GameplayController::farClipPlane)
      .Field("currentPlayerController", &GameplayController::currentPlayerController)
      .Field("currentPlayerTransform", &GameplayController::currentPlayerTransform);
  // The phase, and the flags that are views of it.
  b.Property(
      "levelPhase", [](GameplayController& g) { return g.phase.current(); },
      [](GameplayController& g, LevelPhase p) { g.phase.Set(p); });
  // The accessors capture `p` by value because they are called after Bind has returned, when the
  // parameter no longer exists.
  auto flag = [&b](const char* name, LevelPhase p) {
    b.Property(
        name, [p](GameplayController& g) { return g.phase.Reached(p); },
        [p](GameplayController& g, bool on) { g.phase.SetReached(p, on); });
  };
  flag("gameStarted", LevelPhase::Playing);
  flag("isLastEnemy", LevelPhase::LastTarget);
  flag("isFinished", LevelPhase::LastBullet);
  flag("isPlayerDead", LevelPhase::PlayerDown);
  b.Property(
      "isLevelEnd", [](GameplayController& g) { return g.phase.ended(); },
      [](GameplayController& g, bool on) { g.phase.SetEnded(on); });
  Concerns::Expose(b);
}

void GameplayController::AddConcerns() { Concerns::AddMissing(gameObject()); }

void GameplayController::Awake() {
  AdsUtility::hideBigBanner();
  AdsUtility::showBanner();
  AddConcerns();
}

// Makes the same two banner calls as Awake, so leaving the level does not depend on what the
// advert state became during play.
void GameplayController::OnDisable() {
  AdsUtility::hideBigBanner();
  AdsUtility::showBanner();
}

// Tests both ends of the range before the cast, since a negative ID would become a huge index.
// With three modes, 0 to 2 pass while -1 and 3 give null. An empty entry in the list gives null
// too.
ModeModel* GameplayController::currentMode() const {
  if (!gameplayModel || currentModeID < 0 || currentModeID >= static_cast<int>(gameplayModel->modes.size()))
    return nullptr;
  const Ref<ModeController>& mode = gameplayModel->modes[static_cast<size_t>(currentModeID)];
  return mode ? mode->modeModel.get() : nullptr;
}

Camera* GameplayController::GetCurrentCamera(PlayerType type) const {
  if (!gameplayModel) return nullptr;
  const GameplayModel& m = *gameplayModel;
  GameObject* rig = nullptr;
  // There is no default case: a value outside the four forms leaves `rig` null, and the caller
  // gets null just as it does for a rig that is not set.
  switch (type) {
    case PlayerType::Robot:
    case PlayerType::Animal:
      rig = m.thirdPersonCamera.get();
      break;
    case PlayerType::Car:
      rig = m.CarCamera.get();
      break;
    case PlayerType::Flying:
      rig = m.FlyingCamera.get();
      break;
  }
  return rig ? rig->GetComponentInChildren<Camera>(true) : nullptr;
}

Transform* GameplayController::GetCurrentCameraTransform(PlayerType type) const {
  Camera* cam = GetCurrentCamera(type);
  return cam ? &cam->transform() : nullptr;
}

}  // namespace mech
