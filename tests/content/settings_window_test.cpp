/*
 * Drives the settings window as a player would, with pointer moves, controller keys, row steps and
 * a button click, and reads the results back from the window, the scene, the stored preferences
 * and the navigation system. The fixture gives each test its own engine and preferences held in
 * memory. A test builds and opens the window, feeds input and then runs frames, because hover and
 * page changes are read only after the engine has had a frame to act on the input.
 */
#include "settings/settings_window.h"

#include <gtest/gtest.h>

#include "content/scene/settings_screen.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/nav/navigation_world.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui.h"
#include "world/crowd_settings.h"

namespace mech::content {
namespace {

// The engine is a member, so it is constructed before SetUp chooses the preference store and
// screen size, and destroyed after TearDown closes the store. Windows are built inside the tests,
// once both are in place.
struct SettingsWindowFixture : ::testing::Test {
  void SetUp() override {
    Log::SetEcho(false);
    Prefs::UseMemory();
    Screen::Set(1280, 720, 96.0f);
  }
  void TearDown() override { Prefs::Close(); }
  void Frames(int n) {
    for (int i = 0; i < n; i++) engine.Frame(1.0 / 60.0);
  }
  // A missing path records a failure and yields (-1, -1) instead of dereferencing null. EXPECT is
  // used because a fatal ASSERT cannot appear in a function that returns a value.
  Vec2 CentreOf(const std::string& path) {
    GameObject* go = engine.Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go ? go->GetComponent<RectTransform>()->ScreenRect().center() : Vec2(-1.0f);
  }
  Color RowColour(const std::string& path) { return engine.Find(path)->GetComponent<Image>()->color; }
  Engine engine;
};

TEST_F(SettingsWindowFixture, TheRowUnderTheMouseIsLitBesideTheFocusedOneAndGoesDarkWhenThePointerLeaves) {
  SettingsWindow& window = BuildSettingsWindow(engine);
  window.Open();
  Frames(2);
  const std::string page = "Settings/UISettings/Card/Pages/AudioPage/";
  // Both colours are sampled before the pointer moves, while MusicVolume has the focus, and serve
  // as the unlit and focused references for the cases below.
  const Color plain = RowColour(page + "Subtitles"), focused = RowColour(page + "MusicVolume");
  UiInput& ui = engine.System<UiInput>();
  struct Case {
    const char* over;  // where the pointer rests
    // Row index on the audio page: 0 is MusicVolume, 1 EffectsVolume, 2 Subtitles. Two of the
    // targets are children of a row, so hovering a label or button must count as hovering the row
    // that holds it.
    int hovered;
  } cases[] = {{"Subtitles/Label", 2}, {"EffectsVolume/Decrease", 1}, {"MusicVolume", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.over);
    ui.PointerMove(CentreOf(page + c.over));
    Frames(1);
    EXPECT_EQ(window.hoveredRow(), c.hovered);
    EXPECT_EQ(window.focusedRow, 0) << "hovering does not move the keyboard's focus";
    // Row 0 is hovered and focused at once, so its colour cannot show the difference between the
    // two states and is not compared.
    if (c.hovered != 0) {
      const std::string row = c.hovered == 1 ? "EffectsVolume" : "Subtitles";
      EXPECT_GT(RowColour(page + row).a, plain.a) << "lit";
      EXPECT_NE(RowColour(page + row).a, focused.a) << "and told apart from the focus";
    }
  }
  // The title lies outside the rows, so the hovered index falls back to -1 and the last lit row
  // must return to its plain alpha.
  ui.PointerMove(CentreOf("Settings/UISettings/Card/Title"));
  Frames(1);
  EXPECT_EQ(window.hoveredRow(), -1);
  EXPECT_EQ(RowColour(page + "Subtitles").a, plain.a);
}

TEST_F(SettingsWindowFixture, TheControllersBumpersTurnThePagesBothWays) {
  SettingsWindow& window = BuildSettingsWindow(engine);
  window.Open();
  Frames(1);
  const int pages = static_cast<int>(window.pages.size());
  ASSERT_GE(pages, 3);
  // Each case starts from the page the one before it left. The last press goes left from page 0
  // and must wrap to the final page, which is page 2 when there are exactly three.
  struct Case {
    const char* bumper;
    int page;
  } cases[] = {{"PadRightShoulder", 1},
               {"PadRightShoulder", 2},
               {"PadLeftShoulder", 1},
               {"PadLeftShoulder", 0},
               {"PadLeftShoulder", pages - 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bumper);
    // Press and release each get a frame of their own, so two presses of the same bumper in a row
    // arrive as separate presses and not as one long hold.
    Input::FeedKey(c.bumper, true);
    Frames(1);
    Input::FeedKey(c.bumper, false);
    Frames(1);
    EXPECT_EQ(window.currentPage, c.page);
  }
}

TEST_F(SettingsWindowFixture, CrowdAvoidanceStepsThroughItsThreeChoicesStoresThemAndReachesTheRunningCrowd) {
  engine.CreateObject("CrowdSettings").AddComponent<CrowdSettings>();
  SettingsWindow& window = BuildSettingsWindow(engine);
  window.Open();
  window.ShowPage(1);
  Frames(1);
  const std::string row = "Settings/UISettings/Card/Pages/DisplayPage/CrowdAvoidance";
  ASSERT_NE(engine.Find(row + "/Value"), nullptr);
  EXPECT_FALSE(engine.Find(row)->activeSelf()) << "the seventh row waits below the six shown";
  EXPECT_EQ(engine.Find("Settings/UISettings/Card/Pages/DisplayPage/More")->GetComponent<Text>()->text, "1 more below");
  // The row is found by its field name, so moving it within the page does not break the test. The
  // index stays at -1 if the field is gone, and the assertion below stops before it is used.
  int index = -1;
  for (int i = 0; i < static_cast<int>(window.pages[1].rows.size()); i++)
    if (window.pages[1].rows[static_cast<size_t>(i)].field == "crowdAvoidance") index = i;
  ASSERT_GE(index, 0);
  // The choices run Low, Medium, High and do not wrap: the second step up stays on High and the
  // last step down stays on Low. Each case continues from the choice before it.
  struct Case {
    int direction;
    const char* chosen;
  } cases[] = {{+1, "High"}, {+1, "High"}, {-1, "Medium"}, {-1, "Low"}, {-1, "Low"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    window.StepRow(1, index, c.direction);
    Frames(1);
    // One step has to show in three places: the stored string, the quality the navigation system
    // is using, and the label in the row.
    EXPECT_EQ(Prefs::GetString(CrowdSettings::kSettingKey), c.chosen);
    EXPECT_EQ(EnumName(engine.System<NavigationWorld>().avoidance().quality), std::string(c.chosen));
    EXPECT_EQ(engine.Find(row + "/Value")->GetComponent<Text>()->text, c.chosen);
  }
  EXPECT_TRUE(engine.Find(row)->activeSelf()) << "the focused row scrolled into view";
  // No frame is run after the click, so the reset must store the default and pass it to the crowd
  // within the click itself.
  ASSERT_TRUE(engine.System<UiInput>().Click("Settings/UISettings/Card/ResetButton"));
  EXPECT_EQ(Prefs::GetString(CrowdSettings::kSettingKey), "Medium");
  EXPECT_EQ(engine.System<NavigationWorld>().avoidance().quality, CrowdSettings::kDefault);
}

}  // namespace
}  // namespace mech::content
