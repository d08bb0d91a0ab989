#pragma once
// What the gameplay HUD shows of the level: the HUD's fade, the health bar, the coin and target
// counters, the coin badge and the weapons' aiming displays.
#include "gameplay/gameplay_concern.h"

namespace mech {

class HudView : public GameplayConcern {
  MECH_COMPONENT(HudView, GameplayConcern)

 public:
  HudView() { SetThinks(false); }

  // Fades the HUD in or out over `duration` (game seconds, or real ones with `realTime`) and shows
  // or hides the minimap and aiming displays.
  void GameplayUI(bool show, float duration, bool realTime = false);
  void ShowAimingDisplays(bool show);
  void SetHealthBar(float fill);
  void RefreshCoinText();
  void ShowAddCoin(int amount);
  void ShowTargetCount(int achieved, int targetCount, bool endless);

  static void Expose(ConcernBinder<HudView>& b);
};

}  // namespace mech
