#pragma once
// The level's set-up and start: reading the chosen mode, level and robot, checking that the
// scene's data fit together, the loading screen, the objective card, and the start button.
#include <string>

#include "gameplay/gameplay_concern.h"

namespace mech {

class LevelFlow : public GameplayConcern {
  MECH_COMPONENT(LevelFlow, GameplayConcern)

 public:
  void StartGame();
  void SetQuality();
  void SetVariables();
  void SetLevel(int modeIndex, int levelIndex);
  void ShowObjective();

  // Why the set-up stopped, when the scene's data did not fit together (empty when it did).
  const std::string& setupError() const { return setupError_; }

  void OnEnable() override;
  static void Expose(ConcernBinder<LevelFlow>& b);

 private:
  Sequence AfterLoading();
  Sequence TypeObjectiveLater();
  bool SetupBroken(const std::string& why);
  std::string setupError_;
};

}  // namespace mech
