// The bot plays a three-kill level through the real binary, headless, to the level-complete
// window, changing form on the way, and the stored progress comes out as the rules say (the level
// has no traffic or people, whose coins the count would otherwise have to follow).
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <set>

#include "platform/core/binding_json.h"
#include "run_binary.h"
#include "session.h"

namespace mech::test {
namespace {

using nlohmann::json;

int CountLines(const json& lines, const std::string& fragment) {
  int n = 0;
  for (const auto& l : lines) n += l.get<std::string>().find(fragment) != std::string::npos;
  return n;
}

TEST(AutoplayTest, BotWinsAThreeKillLevel) {
  ScratchDir data("autoplay");  // outlives the session below
  // The bot walks straight at the nearest soldier: the seed is one whose soldiers come where it can
  // reach them.
  Session s("--headless --autoplay --seed 5 --scene 1 --levels " + std::string(MECH_SOURCE_DIR) +
            "/tests/data/levels_3kill.json --data-dir " + data.string());
  json log = json::array();
  auto drain = [&] {
    json answer = s.Ask({{"cmd", "log"}});
    if (answer.contains("lines"))
      for (auto& l : answer["lines"]) log.push_back(l);
    else
      ADD_FAILURE() << "log answered " << answer.dump();
  };
  double finishedAt = -1.0, completeAt = -1.0, timeScaleBackAt = -1.0, windowAt = -1.0;
  std::set<std::string> forms;                               // the forms played in before the level ended
  for (int step = 0; step < 2400 && windowAt < 0; step++) {  // at most 240 s of real time
    json t = s.Ask({{"cmd", "step"}, {"seconds", 0.1}});
    double now = t["realtime"].get<double>();
    bool finished =
        s.Ask({{"cmd", "get"}, {"component", "GameplayController"}, {"field", "isFinished"}})["value"] == true;
    if (finished && finishedAt < 0) finishedAt = now;
    bool over = s.Ask({{"cmd", "get"}, {"component", "GameplayController"}, {"field", "isLevelEnd"}})["value"] == true;
    if (over && completeAt < 0) completeAt = now;
    double scale = s.Ask({{"cmd", "time"}})["timeScale"].get<double>();
    if (finishedAt >= 0 && timeScaleBackAt < 0 && scale < 0.9) timeScaleBackAt = -2.0;  // slow motion seen
    if (timeScaleBackAt == -2.0 && scale > 0.99) timeScaleBackAt = now;
    if (s.Ask({{"cmd", "get"}, {"path", "Windows/UILevelComplete"}})["active"] == true) windowAt = now;
    if (!over)
      forms.insert(s.Ask({{"cmd", "get"}, {"component", "GameplayController"}, {"field", "currentPlayerType"}})["value"]
                       .get<std::string>());
    if (step % 50 == 0) drain();
  }
  drain();
  ASSERT_GE(finishedAt, 0.0) << "the bot did not finish the level\n" << log.dump();
  ASSERT_GE(windowAt, 0.0) << "no level-complete window\n" << log.dump();
  EXPECT_NEAR(timeScaleBackAt - finishedAt, 7.0, 0.3);
  EXPECT_NEAR(windowAt - completeAt, 11.0, 0.3);
  EXPECT_GE(forms.size(), 2u) << "the bot never changed form";
  int kills = CountLines(log, "Enemy down:");
  EXPECT_EQ(kills, 3);
  int pickups = CountLines(log, "Pickup: coins +10");
  json coins = s.Ask({{"cmd", "prefs"}, {"op", "get_int"}, {"key", "COINS"}, {"default", 100}});
  EXPECT_EQ(coins["value"], 100 + 10 * kills + 1000 + 10 * pickups);
  json unlocked = s.Ask({{"cmd", "prefs"}, {"op", "get_int"}, {"key", "UNLOCKED_LEVELS_0"}, {"default", 1}});
  EXPECT_EQ(unlocked["value"], 2);
  s.Ask({{"cmd", "quit"}});
}

// A checkpoint level hides the form buttons and is played as the car it starts in: the bot drives
// it through the checkpoints to the level's end.
TEST(AutoplayTest, BotDrivesTheCarThroughACheckpointLevel) {
  ScratchDir data("autoplay-checkpoints");
  Session s("--headless --autoplay --seed 5 --scene 1 --levels " + std::string(MECH_SOURCE_DIR) +
            "/tests/data/levels_checkpoints.json --data-dir " + data.string());
  bool finished = false;
  std::set<std::string> forms;
  // The two levels take 220 to 230 s of play at this seed, as the second one's soldiers happen to
  // fall: the limit leaves room for that.
  for (int step = 0; step < 300 && !finished; step++) {  // at most 300 s of real time
    s.Ask({{"cmd", "step"}, {"seconds", 1.0}});
    finished = s.Ask({{"cmd", "get"}, {"component", "GameplayController"}, {"field", "isFinished"}})["value"] == true;
    bool started =
        s.Ask({{"cmd", "get"}, {"component", "GameplayController"}, {"field", "gameStarted"}})["value"] == true;
    json form = s.Ask({{"cmd", "get"}, {"component", "GameplayController"}, {"field", "currentPlayerType"}})["value"];
    bool firstLevel =
        s.Ask({{"cmd", "get"}, {"component", "GameplayController"}, {"field", "currentLevelID"}})["value"] == 0;
    // The level-won celebration changes back into the robot: the forms that count are those played
    // before the last checkpoint.
    bool before =
        s.Ask({{"cmd", "get"}, {"component", "GameplayController"}, {"field", "currentTargetAchieved"}})["value"] < 3;
    if (started && firstLevel && before && form.is_string()) forms.insert(form.get<std::string>());
  }
  json log = s.Ask({{"cmd", "log"}})["lines"];
  ASSERT_TRUE(finished) << "the bot did not finish the checkpoint level\n" << log.dump();
  EXPECT_EQ(forms, std::set<std::string>{"Car"});
  EXPECT_EQ(CountLines(log, "(checkpoint)"), 3);
  s.Ask({{"cmd", "quit"}});
}

// The unattended demo from a fresh start: through the menu into the campaign and on past its fourth
// level. The third is the checkpoint drive, whose checkpoints lie behind blocks, by benches and
// hydrants, that a car steering straight at them never reaches; the fourth ends with the boss
// helicopter, which hovers low over the roofs. Seeds on which it once stuck for good.
json PlayDemo(Session& s, std::optional<double> unreachableAfter, int& unlocked) {
  json log = json::array();
  unlocked = 1;
  for (int step = 0; step < 900 && unlocked < 5; step++) {  // at most 900 s of real time
    if (unreachableAfter)
      s.Ask(
          {{"cmd", "set"}, {"component", "AutoplayBot"}, {"field", "unreachableAfter"}, {"value", *unreachableAfter}});
    s.Ask({{"cmd", "step"}, {"seconds", 1.0}});
    unlocked =
        s.Ask({{"cmd", "prefs"}, {"op", "get_int"}, {"key", "UNLOCKED_LEVELS_0"}, {"default", 1}})["value"].get<int>();
    json lines = s.Ask({{"cmd", "log"}})["lines"];
    if (lines.is_array())
      for (auto& l : lines) log.push_back(l);
  }
  return log;
}

class DemoFromAFreshStart : public ::testing::TestWithParam<int> {};

TEST_P(DemoFromAFreshStart, DrivesThroughTheCampaignsCheckpointLevel) {
  ScratchDir data("autoplay-demo-" + std::to_string(GetParam()));
  Session s("--headless --autoplay --seed " + std::to_string(GetParam()) + " --data-dir " + data.string());
  int unlocked = 1;
  json log = PlayDemo(s, std::nullopt, unlocked);
  ASSERT_GE(unlocked, 5) << "the demo is held on campaign level " << unlocked << "\n" << log.dump();
  EXPECT_EQ(CountLines(log, "(checkpoint)"), 5);
  s.Ask({{"cmd", "quit"}});
}

INSTANTIATE_TEST_SUITE_P(Seeds, DemoFromAFreshStart, ::testing::Values(1, 3, 6));

// An enemy overhead that the shots do not touch for a while sends the robot out to open ground
// beside it, from where the line to it is clear: with no patience at all, the boss helicopter of
// the campaign's fourth level is fought that way from spot to spot, and still brought down.
TEST(AutoplayTest, BotWalksOutFromUnderAHelicopterItCannotHit) {
  ScratchDir data("autoplay-open-ground");
  Session s("--headless --autoplay --seed 6 --data-dir " + data.string());
  int unlocked = 1;
  json log = PlayDemo(s, 0.5, unlocked);
  ASSERT_GE(unlocked, 5) << "the demo is held on campaign level " << unlocked << "\n" << log.dump();
  EXPECT_GE(CountLines(log, "Autoplay: out of reach of Helicopter, to open ground"), 2);
  s.Ask({{"cmd", "quit"}});
}

// A level begun in the jet, whose soldiers stand on the rooftops: the bot flies it to the end as
// the jet (a form on the ground could not reach them). The small level of the test data, and the
// shipped levels of that kind, which the demo meets: the untold mode's jet level and the campaign's
// flight over the rooftops.
struct RooftopLevel {
  const char* name;
  const char* levelsFile;  // none: the shipped levels
  int mode, level, targets;
};

void PrintTo(const RooftopLevel& c, std::ostream* os) { *os << c.name; }

class BotFliesTheJet : public ::testing::TestWithParam<RooftopLevel> {};

TEST_P(BotFliesTheJet, ToTheRooftopSoldiersAndFinishesTheLevel) {
  const RooftopLevel& c = GetParam();
  ScratchDir data(std::string("autoplay-jet-") + c.name);
  std::string args = "--headless --autoplay --seed 3 --data-dir " + data.string();
  if (c.levelsFile) args += " --levels " + std::string(MECH_SOURCE_DIR) + "/" + c.levelsFile;
  Session s(args + " --scene 0");
  // Chosen as the menu would store it, then into the level before the bot has pressed anything.
  s.Ask({{"cmd", "prefs"}, {"op", "set_int"}, {"key", "MODE_ID"}, {"value", c.mode}});
  s.Ask({{"cmd", "prefs"}, {"op", "set_int"}, {"key", "LEVEL_ID"}, {"value", c.level}});
  s.Ask({{"cmd", "scene"}, {"load", 1}});
  json log = json::array();
  auto get = [&](const char* field) {
    return s.Ask({{"cmd", "get"}, {"component", "GameplayController"}, {"field", field}})["value"];
  };
  bool finished = false, soldierOnARoof = false;
  std::set<std::string> forms;
  for (int step = 0; step < 300 && !finished; step++) {  // at most 300 s of real time
    s.Ask({{"cmd", "step"}, {"seconds", 1.0}});
    finished = get("isFinished") == true;
    if (get("gameStarted") == true && !finished && get("currentPlayerType").is_string())
      forms.insert(get("currentPlayerType").get<std::string>());
    const json enemies = s.Ask({{"cmd", "objects"}, {"under", "Enemies"}})["value"];
    for (const auto& path : enemies) {
      const std::string p = path.get<std::string>();
      if (p.rfind("Enemies/Soldier", 0) != 0 || p.find('/', 8) != std::string::npos) continue;
      json at = s.Ask({{"cmd", "get"}, {"path", p}})["position"];
      if (at.is_array() && at[1].get<double>() > 5.0) soldierOnARoof = true;
    }
    json lines = s.Ask({{"cmd", "log"}})["lines"];
    if (lines.is_array())
      for (auto& l : lines) log.push_back(l);
  }
  ASSERT_TRUE(finished) << c.name << ": the bot did not finish the level\n" << log.dump();
  EXPECT_TRUE(soldierOnARoof) << "no soldier stood on a rooftop: not the level this is about";
  EXPECT_EQ(forms, std::set<std::string>{"Flying"});
  EXPECT_EQ(CountLines(log, "Enemy down:"), c.targets);
  EXPECT_EQ(CountLines(log, "Enemy down: " + std::to_string(c.targets) + " / " + std::to_string(c.targets)), 1);
  s.Ask({{"cmd", "quit"}});
}

INSTANTIATE_TEST_SUITE_P(RooftopLevels, BotFliesTheJet,
                         ::testing::Values(RooftopLevel{"small", "tests/data/levels_rooftops.json", 0, 0, 3},
                                           RooftopLevel{"untold", nullptr, 2, 1, 8},
                                           RooftopLevel{"campaign", nullptr, 0, 5, 10}),
                         [](const ::testing::TestParamInfo<RooftopLevel>& info) { return info.param.name; });

}  // namespace
}  // namespace mech::test

namespace mech::test {
namespace {

// The shipped campaign's first level ends with its robot boss: the bot takes the boss down as the
// last target, and the deciding kill's slow motion and window follow.
TEST(AutoplayTest, BotBeatsTheFirstCampaignLevelsRobotBoss) {
  ScratchDir data("autoplay_boss");  // outlives the session below
  Session s("--headless --autoplay --seed 4 --scene 1 --data-dir " + data.string());
  json log = json::array();
  auto drain = [&] {
    json answer = s.Ask({{"cmd", "log"}});
    if (answer.contains("lines"))
      for (auto& l : answer["lines"]) log.push_back(l);
  };
  bool won = false;
  for (int step = 0; step < 3000 && !won; step++) {  // at most 300 s of real time
    s.Ask({{"cmd", "step"}, {"seconds", 0.1}});
    won = s.Ask({{"cmd", "get"}, {"path", "Windows/UILevelComplete"}})["active"] == true;
    if (step % 50 == 0) drain();
  }
  drain();
  ASSERT_TRUE(won) << log.dump();
  EXPECT_EQ(CountLines(log, "Boss wave: Robot"), 1);
  EXPECT_EQ(CountLines(log, "Enemy down:"), 5);
  // The spawner's budget ends at four soldiers: the kill after the wave came is its boss's.
  int waveAt = -1, decidingAt = -1;
  for (size_t i = 0; i < log.size(); i++) {
    const std::string line = log[i].get<std::string>();
    if (line.find("Boss wave: Robot") != std::string::npos) waveAt = static_cast<int>(i);
    if (line.find("Enemy down: 5 / 5") != std::string::npos) decidingAt = static_cast<int>(i);
  }
  EXPECT_GT(decidingAt, waveAt);
  EXPECT_EQ(CountLines(log, "Enemy down: 4 / 5"), 1);
  json unlocked = s.Ask({{"cmd", "prefs"}, {"op", "get_int"}, {"key", "UNLOCKED_LEVELS_0"}, {"default", 1}});
  EXPECT_EQ(unlocked["value"], 2);
  s.Ask({{"cmd", "quit"}});
}

}  // namespace
}  // namespace mech::test
