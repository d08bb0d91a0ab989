#pragma once
// The modes and levels the game ships, read from data/levels.json. Loading validates every field
// and names the file, the level and the field of the first fault it finds.
#include <optional>
#include <string>
#include <vector>

#include "foundation/game_types.h"

namespace mech {

struct LevelData {
  TargetType targetType = TargetType::Enemy;
  BigBossType bigBossType = BigBossType::Random;
  bool isEndless = false;
  bool isBuildingEnemySpawning = false;
  bool isFlyingEnemySpawning = false;
  std::string levelObjective;
  std::vector<PlayerType> players;
  int targetCount = 1;
  int maximumEnemiesAtATime = 2;
  int enemyHealth = 100;
  int playerMinHeight = 20;
  int playerMaxHeight = 60;
  // Street life of the level's city.
  int trafficCars = 30;
  int civilians = 36;
};

struct ModeData {
  std::string name;
  std::vector<LevelData> levels;
};

struct LevelSet {
  std::vector<ModeData> modes;
};

struct LevelLoadResult {
  std::optional<LevelSet> levels;
  std::string error;  // "FILE: mode M level L: field "F": what is wrong"
};

LevelLoadResult LoadLevelSet(const std::string& path);
LevelLoadResult ParseLevelSet(const std::string& jsonText, const std::string& sourceName);
// The shipped file: $MECHSHIFT_LEVELS, else data/levels.json next to the sources or the binary.
std::string DefaultLevelsPath();

}  // namespace mech
