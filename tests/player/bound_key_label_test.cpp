/*
 * Checks how controls are named in small spaces and how on-screen labels follow the current
 * bindings. The naming test calls KeyBindings directly, while the fixture's tests rebind actions
 * in the shared KeyBindings::Current() table and read what BoundKeyLabel or BoundControlsText
 * makes of it. That table outlives a test, so the fixture fills it with the game's actions
 * beforehand and empties it afterwards.
 */
#include "player/bound_key_label.h"

#include <gtest/gtest.h>

#include "platform/input/key_bindings.h"
#include "platform/store/prefs.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/input_bindings.h"

namespace mech {
namespace {

struct BoundLabels : ::testing::Test {
  void SetUp() override {
    Log::SetEcho(false);
    Prefs::UseMemory();
    KeyBindings::Current().SetActions(GameInputActions());
  }
  void TearDown() override {
    KeyBindings::Current().SetActions({});
    Prefs::Close();
  }
};

// FitLabel prefers a longer name as long as it stays within the given number of characters.
// "Middle mouse" has exactly 12 and is kept, so the limit is inclusive; PadRightTrigger falls back
// to its short "RT".
TEST(ControlNames, ShortNamesAbbreviateConsistentlyAndFitLabelKeepsWhatFits) {
  struct Case {
    const char* control;
    const char* shortName;
    const char* fitIn12;  // what a settings slot shows
  } cases[] = {
      {"LeftShift", "LShift", "Left Shift"},
      {"RightControl", "RCtrl", "Right Ctrl"},
      {"LeftAlt", "LAlt", "Left Alt"},
      {"Mouse0", "LMB", "Left mouse"},
      {"Mouse1", "RMB", "Right mouse"},
      {"Mouse2", "MMB", "Middle mouse"},
      {"Backspace", "Bksp", "Backspace"},
      {"Return", "Enter", "Enter"},
      {"Escape", "Esc", "Esc"},
      {"PadRightStick", "RS", "RS"},
      {"PadLeftStick", "LS", "LS"},
      {"PadLeftShoulder", "LB", "Left bumper"},
      {"PadRightTrigger", "RT", "RT"},
      {"PadA", "A", "Pad A"},
      {"PadRight", "D-Right", "D-pad right"},
      {"UpArrow", "Up", "Up"},
      {"Space", "Space", "Space"},
      {"Q", "Q", "Q"},
      {"F11", "F11", "F11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    EXPECT_EQ(KeyBindings::ShortLabel(c.control), c.shortName);
    EXPECT_EQ(KeyBindings::FitLabel(c.control, 12), c.fitIn12);
  }
  // Every control a player can bind has a short name a key mark can hold.
  std::vector<std::string> all = {"Space",
                                  "Escape",
                                  "Return",
                                  "Tab",
                                  "BackQuote",
                                  "Backspace",
                                  "Delete",
                                  "LeftShift",
                                  "RightShift",
                                  "LeftControl",
                                  "RightControl",
                                  "LeftAlt",
                                  "RightAlt",
                                  "UpArrow",
                                  "DownArrow",
                                  "LeftArrow",
                                  "RightArrow",
                                  "Mouse0",
                                  "Mouse1",
                                  "Mouse2",
                                  "PadA",
                                  "PadB",
                                  "PadX",
                                  "PadY",
                                  "PadLeftShoulder",
                                  "PadRightShoulder",
                                  "PadLeftTrigger",
                                  "PadRightTrigger",
                                  "PadLeftStick",
                                  "PadRightStick",
                                  "PadBack",
                                  "PadStart",
                                  "PadUp",
                                  "PadDown",
                                  "PadLeft",
                                  "PadRight",
                                  "F12"};
  // "D-Right", the longest short name in the table above, has exactly 7 characters and so sits
  // right on this limit.
  for (const std::string& c : all) EXPECT_LE(KeyBindings::ShortLabel(c).size(), 7u) << c;
}

TEST_F(BoundLabels, AFormButtonMarkShortensAndWidensRightwardsWithoutOutgrowingItsButton) {
  Engine engine;
  GameObject& mark = engine.CreateObject("Key");
  auto& rt = mark.AddComponent<RectTransform>();
  rt.sizeDelta = {16, 16};
  rt.SetAnchoredPosition({9, -9});
  auto& text = mark.AddComponent<Text>();
  text.fontSize = 14;
  auto& label = mark.AddComponent<BoundKeyLabel>("Car");
  // The box is 16 wide and centred on x = 9, so its left edge lies at 9 - 8 = 1. Growing the box
  // must leave that edge alone, whether by moving the position or the pivot.
  const float left = 9.0f - 8.0f;
  struct Case {
    const char* control;
    const char* shows;
  } cases[] = {{"2", "2"}, {"LeftShift", "LShift"}, {"Mouse1", "RMB"}, {"Backspace", "Bksp"}, {"K", "K"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    ASSERT_TRUE(KeyBindings::Current().Rebind("Car", 0, c.control).ok);
    // The label picks up the new binding during a frame, not inside Rebind.
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(text.text, c.shows);
    // The left edge stays in the corner; the letters fit the box's width, and the box its button.
    EXPECT_FLOAT_EQ(rt.anchoredPosition().x - rt.pivot.x * rt.sizeDelta.x, left);
    EXPECT_GE(rt.sizeDelta.x, 16.0f);
    EXPECT_LE(rt.sizeDelta.x, label.maxWidth);
    EXPECT_GE(text.fontSize, 8);
    // Takes 0.62 of the font size as the width of one letter. "LShift" at size 14 needs 6 * 14 *
    // 0.62 = 52.08 units; at the smallest allowed size, 8, it needs 29.76.
    EXPECT_LE(text.text.size() * text.fontSize * 0.62f, rt.sizeDelta.x);
    // "K" comes after longer names, so this also shows that a font shrunk for one of them returns
    // to its full size.
    if (text.text.size() == 1) EXPECT_EQ(text.fontSize, 14);
  }
}

// {Move} stands for several actions at once: single letters run together as "WASD", and anything
// longer is joined with " / ". A name in braces that matches nothing, such as {Nothing}, stays in
// the text untouched.
TEST_F(BoundLabels, AHintFollowsTheBindings) {
  const char* format = "{Move} move    {Run} run\n{Missile} missile    {Nothing}";
  EXPECT_EQ(BoundControlsText::Expand(format), "WASD move    LShift run\nLMB / LCtrl missile    {Nothing}");
  KeyBindings& t = KeyBindings::Current();
  ASSERT_TRUE(t.Rebind("MoveForward", 0, "UpArrow").ok);
  // An empty control clears the slot. Run has no other control to show, so the hint reads
  // "unbound".
  ASSERT_TRUE(t.Rebind("Run", 0, "").ok);
  ASSERT_TRUE(t.Rebind("Missile", 1, "G").ok);
  // Up took slot 0 and W moved to slot 1: the move keys are no longer four letters.
  EXPECT_EQ(BoundControlsText::Expand(format), "Up / A / S / D move    unbound run\nLMB / G missile    {Nothing}");
}

}  // namespace
}  // namespace mech
