/*
 * Moves a level through its list of player forms and sets up the one in play. ChangePlayer steps
 * the index: the first entry is spawned here, later ones go through FormTransformation, and
 * running past the end completes the level. The level's spawn marker carries the place from form
 * to form, written by UpdatePlayerTransform and read by SpawnPlayer. The hub holds the current
 * index, type and controller that the other concerns read.
 */
#include "gameplay/player_forms.h"

#include <algorithm>

#include "gameplay/camera_rigs.h"
#include "gameplay/form_transformation.h"
#include "gameplay/hud_view.h"
#include "gameplay/level_end.h"
#include "gameplay/level_targets.h"
#include "gameplay/mode_level.h"
#include "gameplay/player_vitals.h"
#include "platform/input/touch_controls.h"
#include "platform/kits/minimap/minimap.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "player/player_controller.h"
#include "world/spawn_controller.h"

namespace mech {
namespace {

void SetAll(const std::vector<Ref<GameObject>>& list, bool active) {
  for (const auto& go : list)
    if (go) go->SetActive(active);
}

// Undoes the kinematic state that SpawnPlayer leaves on the body, so it has to run after it.
void MakeDynamic(const Ref<PlayerController>& pc) {
  if (pc)
    if (auto* rb = pc->GetComponent<Rigidbody>()) rb->SetIsKinematic(false);
}

}  // namespace

void PlayerForms::Expose(ConcernBinder<PlayerForms>& b) { b.Op("ChangePlayer", &PlayerForms::ChangePlayer); }

void PlayerForms::ChangePlayer() {
  GameplayController& g = hub();
  if (!g.currentLevelController) return;
  LevelModel& level = *g.currentLevelController->levelModel;
  // The index has to stand at -1 before the first call. With players Robot and Car, the calls give
  // 0 (spawn Robot), 1 (transform into Car) and 2, which equals the size and completes the level.
  g.currentPlayer++;
  // Saves where the current form stands before anything replaces it. On the first call there is
  // normally no controller yet and nothing is saved.
  UpdatePlayerTransform();
  if (g.currentPlayer >= static_cast<int>(level.players.size())) {
    Part<LevelEnd>().LevelComplete();
    return;
  }
  PlayerType next = level.players[static_cast<size_t>(g.currentPlayer)];
  // Past the first form the level's next form comes through a transformation; one the robot does
  // not offer leaves the current form in play.
  if (g.currentPlayer > 0 && !Part<FormTransformation>().TweenTransformation(g.currentPlayerType, next)) return;
  if (g.currentPlayer == 0) {
    SpawnController* sc = SpawnController::Instance();
    Transform* point = sc ? sc->GetRandomSpawnPoint() : nullptr;
    g.currentPlayerTransform = Ref<Transform>(point);
    if (point) {
      // The chosen point's own collider is switched off, as the player is about to stand there.
      if (auto* c = point->gameObject().GetComponent<Collider>()) c->SetEnabled(false);
      // The marker has to be moved before SpawnPlayer, which places the form on it. Without a
      // spawn point the marker keeps its old place.
      g.currentLevelController->SetSpawnTransform(point->position(), point->eulerAngles());
    }
    SpawnPlayer(level.players.front());
    SetConversionUI();
    MakeDynamic(g.currentPlayerController);
    HudView& hud = Part<HudView>();
    hud.GameplayUI(true, Time::deltaTime());
    Part<LevelTargets>().UpdateTarget();
    hud.ShowAimingDisplays(false);
  }
  // Set only now because the transformation above needs the old type as its starting form.
  g.currentPlayerType = next;
}

GameObject* PlayerForms::GetPlayer(PlayerType type) {
  auto& list = model().players[type];
  for (auto& pc : list)
    if (pc && pc->playerIndex == hub().currentPlayerID) return &pc->gameObject();
  return list.empty() || !list.back() ? nullptr : &list.back()->gameObject();
}

// Switches the new form on but does not switch the previous one off; that is left to the caller.
void PlayerForms::SpawnPlayer(PlayerType type) {
  GameplayController& g = hub();
  g.currentPlayerType = type;
  GameObject* form = GetPlayer(type);
  if (!form) return;
  if (Transform* marker = g.currentLevelController ? g.currentLevelController->GetSpawnTransform() : nullptr) {
    form->transform().SetPosition(marker->position());
    // Only the heading is kept: a marker turned to (20, 90, 5) places the form at (0, 90, 0), so a
    // tilted form does not pass its tilt on.
    form->transform().SetEulerAngles({0.0f, marker->eulerAngles().y, 0.0f});
  }
  form->SetActive(true);
  // Set before SetHealth and SetUI, which both work on the current controller; SetHealth does
  // nothing without one.
  g.currentPlayerController = Ref<PlayerController>(form->GetComponent<PlayerController>());
  if (auto* rb = form->GetComponent<Rigidbody>()) rb->SetIsKinematic(true);
  if (g.currentPlayerController) g.currentPlayerController->SetControls();
  Part<PlayerVitals>().SetHealth();
  // Hides the HUD objects of all the forms first, so the switch below has only to show one group.
  SetUI(false);
  SetCamera();
  GameplayModel& m = model();
  switch (type) {
    case PlayerType::Robot:
    case PlayerType::Animal:
      if (Camera* cam = g.GetCurrentCamera(type)) cam->SetEnabled(true);
      rigs::SetTarget(m.thirdPersonCamera.get(), &form->transform());
      SetAll(m.thirdPersonObjects, true);
      if (m.JumpSprite) m.JumpSprite->sprite = type == PlayerType::Robot ? m.RobotJump : m.BullJump;
      TouchControls::SetJumpSprites(type == PlayerType::Robot ? m.RobotJump : m.BullJump,
                                    type == PlayerType::Robot ? m.RobotJump : m.BullJump);
      if (type == PlayerType::Animal) SetActive(m.AirRaid, false);
      break;
    case PlayerType::Car:
      if (Camera* cam = g.GetCurrentCamera(type)) cam->SetEnabled(true);
      rigs::SetTarget(m.CarCamera.get(), &form->transform());
      SetAll(m.CarObjects, true);
      break;
    case PlayerType::Flying:
      if (Camera* cam = g.GetCurrentCamera(type)) cam->SetEnabled(true);
      rigs::SetTarget(m.FlyingCamera.get(), &form->transform());
      SetAll(m.FlyingObjects, true);
      break;
  }
}

// The value applies to all three groups at once. The minimap is pointed at the current form
// whichever value is given.
void PlayerForms::SetUI(bool value) {
  GameplayModel& m = model();
  SetAll(m.CarObjects, value);
  SetAll(m.thirdPersonObjects, value);
  SetAll(m.FlyingObjects, value);
  GameplayController& g = hub();
  if (g.currentPlayerController && m.miniMap)
    m.miniMap->target = Ref<Transform>(&g.currentPlayerController->transform());
}

// Robot and Animal share one camera and differ only by its state; Car and Flying have no state to
// set.
void PlayerForms::SetCamera() {
  PlayerType type = hub().currentPlayerType;
  if (type == PlayerType::Robot)
    rigs::SetCameraState(model().thirdPersonCamera.get(), "RobotInitial");
  else if (type == PlayerType::Animal)
    rigs::SetCameraState(model().thirdPersonCamera.get(), "Dog");
}

void PlayerForms::SetConversionUI() { Part<FormTransformation>().SetConversionUI(); }

void PlayerForms::UpdatePlayerTransform() {
  GameplayController& g = hub();
  if (!g.currentPlayerController || !g.currentLevelController) return;
  Transform& t = g.currentPlayerController->transform();
  g.currentLevelController->SetSpawnTransform(t.position(), t.eulerAngles());
}

}  // namespace mech
