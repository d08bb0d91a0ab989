#pragma once
// The periodic advert of endless levels: every 180 s on the game clock (postponed while a boss is
// in the fight) the advert-announcement panel counts down to an interstitial. And the report of
// how far the player got when an endless level is left.
#include <string>

#include "gameplay/gameplay_concern.h"

namespace mech {

// The bucket label of an endless level's kill count: the first of 0005, 0010, ... 1000 that is not
// below the count, 2000 above that.
std::string OpenWorldBucket(int kills);

class EndlessAdverts : public GameplayConcern {
  MECH_COMPONENT(EndlessAdverts, GameplayConcern)

 public:
  EndlessAdverts() { SetThinks(false); }
  float initialTime = 0.0f;  // game clock of the last advert, or of the start

  void ShowAdWithLoading();
  // The announcement panel is on its way (its 1 s delay is running): no pause may start now, or
  // the panel's restore would set the world going under the pause window.
  bool panelPending() const { return panelPending_; }

  void Start() override;
  void OnDisable() override;
  static void Expose(ConcernBinder<EndlessAdverts>& b);

 private:
  Sequence AdLoader();
  bool started_ = false;
  bool panelPending_ = false;
};

}  // namespace mech
