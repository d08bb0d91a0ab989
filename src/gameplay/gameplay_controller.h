#pragma once
// The gameplay scene's hub: the level's shared state (the level and form in play, the phase) and
// the one name the automation protocol, the HUD and the world address. Each job of the level is
// a concern component beside it (gameplay/gameplay_concern.h); the hub's table publishes their
// fields and operations under `GameplayController`, so callers never need to know which part
// answers.
#include <string>

#include "foundation/game_types.h"
#include "foundation/singleton.h"
#include "gameplay/gameplay_model.h"
#include "gameplay/level_phase.h"
#include "platform/core/runtime.h"

namespace mech {

class Camera;
class LevelController;
class ModeModel;
class PlayerController;

class GameplayController : public Singleton<GameplayController> {
  MECH_COMPONENT(GameplayController, Singleton<GameplayController>)

 public:
  Ref<GameplayModel> gameplayModel;
  Ref<LevelController> currentLevelController;
  Ref<PlayerController> currentPlayerController;
  Ref<Transform> currentPlayerTransform;
  int currentPlayer = -1;  // index of the form in play in the level's list
  int currentModeID = 0;
  int currentLevelID = 0;
  int currentPlayerID = 0;
  PlayerType currentPlayerType = PlayerType::Robot;
  bool isEndless = false;
  bool isCivilianAlert = false;
  float farClipPlane = 100.0f;
  LevelPhaseState phase;

  // The concern C on this object. Every registered concern is added with the hub, so this only
  // adds one when the hub has not woken yet (a scene still being built).
  template <class C>
  C& Part() {
    if (C* c = gameObject().GetComponent<C>()) return *c;
    AddConcerns();
    if (C* c = gameObject().GetComponent<C>()) return *c;
    Log::Error("GameplayController: " + C::StaticType().name() + " is not in the hub's list of concerns");
    return gameObject().AddComponent<C>();
  }

  // The mode being played (none while the set-up has not found it).
  ModeModel* currentMode() const;

  // The camera of a form's rig (the robot and the animal share the third-person rig).
  Camera* GetCurrentCamera(PlayerType type) const;
  Transform* GetCurrentCameraTransform(PlayerType type) const;

  void Awake() override;
  void OnDisable() override;
  static void Bind(TypeBinder<GameplayController>& b);

 private:
  void AddConcerns();
};

}  // namespace mech
