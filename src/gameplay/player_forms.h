#pragma once
// The player's forms in a level: which form is in play, placing and switching it on at the
// level's spawn marker with its camera rig, HUD objects and transformation buttons.
#include "gameplay/gameplay_concern.h"

namespace mech {

class PlayerForms : public GameplayConcern {
  MECH_COMPONENT(PlayerForms, GameplayConcern)

 public:
  PlayerForms() { SetThinks(false); }

  // The level's next form takes over (the first one at the start); past the last, the level is won.
  void ChangePlayer();
  void SpawnPlayer(PlayerType type);
  // The form of `type` for the chosen robot (the last one of that form when none matches).
  GameObject* GetPlayer(PlayerType type);
  void SetUI(bool value);
  void SetCamera();
  // The form buttons for the form now in play (the transformation concern sets them).
  void SetConversionUI();
  void UpdatePlayerTransform();

  static void Expose(ConcernBinder<PlayerForms>& b);
};

}  // namespace mech
