// From the title to a level and back, through the real binary: the bot answers the consent
// question, presses Play, confirms a skin of each form, picks the campaign and its first level,
// wins it, and a person's Home brings the menu back.
#include <gtest/gtest.h>

#include "platform/core/binding_json.h"
#include "run_binary.h"
#include "session.h"

namespace mech::test {
namespace {

using nlohmann::json;

TEST(MenuJourneyTest, TheBotGoesFromTheTitleToALevelAndHomeBringsTheMenuBack) {
  auto data = FreshDataDir("journey");
  Session s("--headless --autoplay --seed 4 --levels " + std::string(MECH_SOURCE_DIR) +
            "/tests/data/levels_3kill.json --data-dir " + data.string());
  auto active = [&s](const std::string& path) { return s.Ask({{"cmd", "get"}, {"path", path}})["active"] == true; };
  auto scene = [&s] { return s.Ask({{"cmd", "scene"}})["active"].get<int>(); };
  bool sawConsent = false, sawSelection = false, sawModes = false, sawLevels = false;
  int step = 0;
  for (; step < 600 && scene() == 0; step++) {  // at most 60 s in the menu
    s.Ask({{"cmd", "step"}, {"seconds", 0.1}});
    sawConsent |= active("MainMenu/UIConsent");
    sawSelection |= active("MainMenu/UIPlayerSelection");
    sawModes |= active("MainMenu/UIModeSelection");
    sawLevels |= active("MainMenu/UILevelSelection");
  }
  ASSERT_EQ(scene(), 1) << "the bot never reached a level\n" << s.errors();
  EXPECT_TRUE(sawConsent && sawSelection && sawModes && sawLevels)
      << sawConsent << sawSelection << sawModes << sawLevels;
  auto pref = [&s](const char* key, int absent) {
    return s.Ask({{"cmd", "prefs"}, {"op", "get_int"}, {"key", key}, {"default", absent}})["value"].get<int>();
  };
  EXPECT_EQ(pref("ConsentAccepted", 0), 1);
  EXPECT_EQ(pref("MODE_ID", -1), 0);
  EXPECT_EQ(pref("LEVEL_ID", -1), 0);
  for (int form = 0; form < 4; form++)
    EXPECT_EQ(pref(("SelectedPlayerIndex" + std::to_string(form)).c_str(), -1), 0) << "form " << form;

  for (step = 0; step < 2400 && !active("Windows/UILevelComplete"); step++) s.Ask({{"cmd", "step"}, {"seconds", 0.1}});
  ASSERT_TRUE(active("Windows/UILevelComplete")) << "the bot did not win the level";
  EXPECT_TRUE(s.Ask({{"cmd", "click"}, {"path", "Windows/UILevelComplete/HomeButton"}})["ok"] == true);
  for (step = 0; step < 100 && !(scene() == 0 && active("MainMenu/UIMainMenu")); step++)
    s.Ask({{"cmd", "step"}, {"seconds", 0.1}});
  EXPECT_EQ(scene(), 0);
  EXPECT_TRUE(active("MainMenu/UIMainMenu")) << "Home did not bring the title back";
  EXPECT_FALSE(active("MainMenu/UIConsent")) << "consent was given: no dialog";
  s.Ask({{"cmd", "quit"}});
  std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace mech::test
