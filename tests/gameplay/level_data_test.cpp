/*
 * Checks the level-set loader from two sides: the shipped level data must load and carry exact
 * values, and bad input must be refused with an error that says where the fault is. LoadLevelSet
 * reads a path, while ParseLevelSet takes the text itself and the name to put in its errors; both
 * return a result holding optional levels and an error string. The tests that need levels assert
 * on them first and print the error, since reading an empty optional is undefined. The shipped
 * values are pinned here, so changing one of them in the data means changing its expectation too.
 */
#include "gameplay/level_data.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace mech {
namespace {

TEST(LevelDataTest, ShippedFileHasTheModesTheMenuOffers) {
  auto r = LoadLevelSet(std::string(MECH_SOURCE_DIR) + "/data/levels.json");
  ASSERT_TRUE(r.levels) << r.error;
  const auto& modes = r.levels->modes;
  // An ASSERT, because the lines below index modes[1] and modes[2] unchecked and a shorter list
  // would be read past its end.
  ASSERT_EQ(modes.size(), 3u);
  EXPECT_EQ(modes[0].levels.size(), 10u);
  ASSERT_EQ(modes[1].levels.size(), 1u);
  EXPECT_TRUE(modes[1].levels[0].isEndless);
  ASSERT_EQ(modes[2].levels.size(), 4u);
  // Each untold level starts in its own form; level 1 is the jet's (its health rule lives there).
  const PlayerType untold[] = {PlayerType::Robot, PlayerType::Flying, PlayerType::Car, PlayerType::Animal};
  // Order matters: story i is paired with untold[i], so swapping two levels in the data fails
  // here. On an empty player list at(0) throws, which fails the test instead of reading nothing.
  for (size_t i = 0; i < 4; i++) EXPECT_EQ(modes[2].levels[i].players.at(0), untold[i]) << "level " << i;
  bool kills = false, checkpoints = false;
  for (const auto& l : modes[0].levels) {
    // The flags gather over the whole mode, so one level of each kind is enough and their
    // positions are free.
    kills |= l.targetType == TargetType::Enemy;
    checkpoints |= l.targetType == TargetType::Checkpoint;
  }
  EXPECT_TRUE(kills && checkpoints);
}

// The rules the game plays by, as the shipped file states them.
TEST(LevelDataTest, ShippedFileCarriesTheLevelRules) {
  auto r = LoadLevelSet(std::string(MECH_SOURCE_DIR) + "/data/levels.json");
  ASSERT_TRUE(r.levels) << r.error;
  const auto& modes = r.levels->modes;
  ASSERT_EQ(modes.size(), 3u);
  EXPECT_EQ(modes[0].analytics, ModeAnalytics::Level);
  // The NextButton cases in level_end_test.cpp write the same 6 by hand: there, finishing level
  // index 5 stores 6 and loads the menu, while index 2 goes straight on to the next level. Change
  // the two together.
  EXPECT_EQ(modes[0].levelsInARow, 6);
  EXPECT_EQ(modes[1].analytics, ModeAnalytics::OpenWorld);
  EXPECT_EQ(modes[1].levelsInARow, 0);
  EXPECT_EQ(modes[1].levels.at(0).bossWaveEvery, 15);
  EXPECT_EQ(modes[1].levels.at(0).pickupEvery, 3);
  EXPECT_EQ(modes[2].analytics, ModeAnalytics::Untold);
  struct Story {
    int waveAt, flightHealth;
    bool grabAndAirRaid;
  } stories[] = {{5, 0, true}, {20, 700, true}, {40, 0, true}, {40, 0, false}};
  for (size_t i = 0; i < 4; i++) {
    // The expectations below don't say which story they are on; the trace adds the index to a
    // failure.
    SCOPED_TRACE(i);
    const LevelData& l = modes[2].levels.at(i);
    EXPECT_EQ(l.enemyWaveAt, stories[i].waveAt);
    EXPECT_EQ(l.flightHealth, stories[i].flightHealth);
    EXPECT_EQ(l.offersGrabAndAirRaid, stories[i].grabAndAirRaid);
  }
  for (const auto& l : modes[0].levels) {
    EXPECT_EQ(l.enemyWaveAt, 0);
    EXPECT_EQ(l.flightHealth, 0);
    EXPECT_TRUE(l.offersGrabAndAirRaid);
  }
}

// Each case pairs a text with a fragment its error must contain. Mode, level and player indices
// count from 0, while JSON lines and columns count from 1: in the second case the bad word's "n"
// is column 13 and could still begin null, so the fault falls on the "o" at 14. The BigBossType of
// 4294967296 is 2^32, which would wrap to 0 if cut to 32 bits before the check.
TEST(LevelDataTest, FaultsNameFileLevelAndField) {
  struct Case {
    std::string json;
    const char* expected;
  } cases[] = {
      {"{", "levels.json: not valid JSON at line 1, column 2"},
      {"{\n  \"modes\": [nope]}", "levels.json: not valid JSON at line 2, column 14"},
      {"", "levels.json: is empty"},
      {R"({"modes": [{"levels": [7e7777]}]})", "levels.json: not valid JSON: number overflow"},
      {" \n\t", "levels.json: is empty"},
      {(std::string(5000, '[') + std::string(5000, ']')), "nested deeper than 64 levels"},
      {R"({"modes": [{"levels": [{"levelObjective": "x", "players": [7]}]}]})",
       "mode 0 level 0: field \"players[0]\": must be one of"},
      {R"({"modes": [{"levels": [{"levelObjective": "x", "players": ["Car", -1]}]}]})", "field \"players[1]\""},
      {R"({"modes": [{"levels": [{"levelObjective": "x", "players": ["Car"], "targetType": 5}]}]})",
       "mode 0 level 0: field \"targetType\": must be one of"},
      {R"({"modes": [{"levels": [{"levelObjective": "x", "players": ["Car"], "BigBossType": 4294967296}]}]})",
       "field \"BigBossType\": must be one of"},
      {(R"({"modes": [{"levels": [{"players": ["Car"], "levelObjective": ")" + std::string(2000, 'x') + "\"}]}]}"),
       "field \"levelObjective\": is 2000 bytes long"},
      {(R"({"modes": [{"name": ")" + std::string(5000, 'm') + "\", \"levels\": []}]}"), "mode 0: field \"name\""},
      {R"({"modes": []})", "top level: field \"modes\""},
      {R"({"modes": [{"levels": [{"levelObjective": "x", "players": ["Robot"], "targetCount": 0}]}]})",
       "mode 0 level 0: field \"targetCount\": must be from 1"},
      {R"({"modes": [{"levels": [{"levelObjective": "x", "players": ["Robot"]}, {"levelObjective": "y", "players": ["Boat"]}]}]})",
       "mode 0 level 1: field \"players[0]\": must be one of Robot, Car, Flying, Animal"},
      {R"({"modes": [{"levels": [{"levelObjective": "x", "players": []}]}]})",
       "field \"players\": must be a non-empty"},
      {R"({"modes": [{"levels": [{"players": ["Car"]}]}]})", "field \"levelObjective\": is missing"},
      {R"({"modes": [{"levels": [{"levelObjective": "x", "players": ["Car"], "targetCont": 3}]}]})",
       "field \"targetCont\": is not a level field"},
      {R"({"modes": [{"levels": [{"levelObjective": "x", "players": ["Car"], "isEndless": 1}]}]})",
       "field \"isEndless\": must be true or false"},
      {R"({"modes": [{"levels": [{"levelObjective": "x", "players": ["Car"], "playerMinHeight": 50, "playerMaxHeight": 10}]}]})",
       "field \"playerMaxHeight\""},
      {R"({"modes": [{"levels": [{"levelObjective": "x", "players": ["Car"], "trafficCars": -1}]}]})",
       "field \"trafficCars\": must be from 0 to 120"},
      {R"({"modes": [{"levels": [{"levelObjective": "x", "players": ["Car"], "civilians": 2.5}]}]})",
       "field \"civilians\": must be a whole number"},
      {R"({"modes": [{"levels": [{"levelObjective": "x", "players": ["Car"]}, {"levelObjective": "y", "players": ["Car"], "bossWaveEvery": 0}]}]})",
       "mode 0 level 1: field \"bossWaveEvery\": must be from 1"},
      {R"({"modes": [{"levels": [{"levelObjective": "x", "players": ["Car"], "flightHealth": -5}]}]})",
       "mode 0 level 0: field \"flightHealth\": must be from 0"},
      {R"({"modes": [{"analytics": "Story", "levels": [{"levelObjective": "x", "players": ["Car"]}]}]})",
       "mode 0: field \"analytics\": must be one of Level, OpenWorld, Untold"},
      {R"({"modes": [{"levelsInRow": 6, "levels": [{"levelObjective": "x", "players": ["Car"]}]}]})",
       "mode 0: field \"levelsInRow\": is not a mode field"},
  };
  for (const auto& c : cases) {
    auto r = ParseLevelSet(c.json, "levels.json");
    // Cut to 200 characters because some cases run to thousands; substr from 0 is valid on the
    // empty case as well.
    EXPECT_FALSE(r.levels) << c.json.substr(0, 200);
    // A substring match, so a fragment may leave out the file name or stop before an upper limit,
    // as "must be from 1" does.
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
  }
}

TEST(LevelDataTest, AFolderOrAnEmptyFileIsNamedAsSuch) {
  // The process id keeps test processes running at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("levels-" + std::to_string(::getpid()));
  // Makes a folder that bears the file's name, and its parent with it; the parent must exist
  // before the next line, as ofstream creates no folders.
  std::filesystem::create_directories(dir / "levels.json");
  std::ofstream(dir / "empty.json").close();
  EXPECT_NE(LoadLevelSet((dir / "levels.json").string()).error.find("levels.json: is a directory"), std::string::npos);
  EXPECT_NE(LoadLevelSet((dir / "empty.json").string()).error.find("empty.json: is empty"), std::string::npos);
  // Reached even when a check above fails, since EXPECT doesn't leave the test.
  std::filesystem::remove_all(dir);
}

// The level gives only an objective and one player, so the values below can come only from the
// defaults.
TEST(LevelDataTest, DefaultsFillWhatALevelLeavesOut) {
  auto r = ParseLevelSet(R"({"modes": [{"levels": [{"levelObjective": "go", "players": ["Animal"]}]}]})", "t");
  ASSERT_TRUE(r.levels) << r.error;
  const LevelData& l = r.levels->modes[0].levels[0];
  EXPECT_EQ(l.maximumEnemiesAtATime, 2);
  EXPECT_EQ(l.enemyHealth, 100);
  EXPECT_EQ(l.playerMinHeight, 20);
  EXPECT_EQ(l.playerMaxHeight, 60);
  EXPECT_EQ(l.targetType, TargetType::Enemy);
  EXPECT_EQ(l.trafficCars, 30);
  EXPECT_EQ(l.civilians, 36);
}

// Goes through the default path rather than one built from the source folder. Both counts differ
// from the defaults of 30 cars and 36 civilians, so dropping either field from the data fails
// here.
TEST(LevelDataTest, TheOpenWorldFillsTheStreets) {
  auto r = LoadLevelSet(DefaultLevelsPath());
  ASSERT_TRUE(r.levels) << r.error;
  const LevelData& open = r.levels->modes.at(1).levels.at(0);
  EXPECT_EQ(open.trafficCars, 50);
  EXPECT_EQ(open.civilians, 50);
}

}  // namespace
}  // namespace mech
