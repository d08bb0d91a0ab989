#pragma once
// Leaving the level from the level-end and pause windows: the next level, a restart, the menu.
#include "gameplay/gameplay_concern.h"

namespace mech {

class LevelExit : public GameplayConcern {
  MECH_COMPONENT(LevelExit, GameplayConcern)

 public:
  LevelExit() { SetThinks(false); }

  void Next();
  void Restart();
  void Home();

  static void Expose(ConcernBinder<LevelExit>& b);

 private:
  void PlayClick();
};

}  // namespace mech
