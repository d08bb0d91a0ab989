/*
 * Turns a level's start, completion or failure into the name of one design event and logs it. The
 * mode's kind picks the name, which then carries either the level number or the word for the first
 * form.
 */
#include "gameplay/level_analytics.h"

#include <string>

#include "ads/custom_analytics.h"

namespace mech::level_analytics {
namespace {

const char* FormWord(PlayerType t) {
  switch (t) {
    case PlayerType::Robot:
      return "ROBOT";
    case PlayerType::Car:
      return "CAR";
    case PlayerType::Flying:
      return "JET";
    case PlayerType::Animal:
      return "DOG";
  }
  return "";
}

// Level indexes count from zero and event names from one, so index 0 is logged as "1".
std::string LevelNumber(int levelIndex) { return std::to_string(levelIndex + 1); }

}  // namespace

void Started(ModeAnalytics mode, int levelIndex, PlayerType firstForm) {
  switch (mode) {
    case ModeAnalytics::Level:
      CustomAnalytics::logDesignEvent("USER_STARTED_LEVEL_" + LevelNumber(levelIndex));
      break;
    case ModeAnalytics::OpenWorld:
      CustomAnalytics::logDesignEvent("USER_STARTED_OPEN_WORLD");
      break;
    case ModeAnalytics::Untold:
      // The std::string is needed because two plain character pointers cannot be joined with +.
      CustomAnalytics::logDesignEvent(std::string("USER_STARTED_UNTOLD_") + FormWord(firstForm));
      break;
  }
}

// An open-world run has no completion of its own.
void Completed(ModeAnalytics mode, int levelIndex, PlayerType firstForm) {
  switch (mode) {
    case ModeAnalytics::Level:
      CustomAnalytics::logDesignEvent("USER_COMPLETED_LEVEL_" + LevelNumber(levelIndex));
      break;
    case ModeAnalytics::OpenWorld:
      break;
    case ModeAnalytics::Untold:
      CustomAnalytics::logDesignEvent(std::string("USER_COMPLETED_UNTOLD_") + FormWord(firstForm));
      break;
  }
}

// Takes no mode, so a failure is logged by level number whatever kind of mode was played.
void Failed(int levelIndex) { CustomAnalytics::logDesignEvent("USER_FAILED_LEVEL_" + LevelNumber(levelIndex)); }

}  // namespace mech::level_analytics
