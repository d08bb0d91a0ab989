#pragma once
// The analytics events of a level's start, completion and failure, named after the mode's kind.
#include "foundation/game_types.h"
#include "gameplay/level_data.h"

namespace mech::level_analytics {

void Started(ModeAnalytics mode, int levelIndex, PlayerType firstForm);
void Completed(ModeAnalytics mode, int levelIndex, PlayerType firstForm);
void Failed(int levelIndex);

}  // namespace mech::level_analytics
