#pragma once
// Scene 1: one level of one mode with one robot, in the city.
#include "gameplay/level_data.h"

namespace mech {
class Engine;
}

namespace mech::content {

struct GameplaySceneOptions {
  LevelSet levels;
  // The whole city, or a small flat arena that tests build in a moment.
  bool fullCity = true;
  int robots = 2;
};

void BuildGameplayScene(Engine& engine, const GameplaySceneOptions& options);

}  // namespace mech::content
