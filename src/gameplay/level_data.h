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
  // The level's own rules.
  int enemyWaveAt = 0;               // at this many targets the level turns to soldiers and calls a wave (0: never)
  bool offersGrabAndAirRaid = true;  // the chain grab and air raid buttons
  int flightHealth = 0;              // the jet's health here, in place of the level's (0: the level's)
  int bossWaveEvery = 15;            // endless levels: a boss wave every this many kills
  int pickupEvery = 3;               // endless levels: a pickup dropped every this many kills
};

// How a mode's levels are reported to analytics.
enum class ModeAnalytics { Level, OpenWorld, Untold };

struct ModeData {
  std::string name;
  ModeAnalytics analytics = ModeAnalytics::Level;
  int levelsInARow = 0;  // how many of the first levels lead straight to the next, without the menu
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

MECH_ENUM_NAMES(mech::ModeAnalytics, "Level", "OpenWorld", "Untold")
