/*
 * Checks the table that maps physical controls to actions: rebinding with swaps, saving and
 * loading as JSON, the effect on what Input reports, and the text shown for an action. Gameplay
 * keeps reading a fixed key, button or axis, and the table decides which physical controls drive
 * it. A rebind or a load either succeeds as a whole or leaves the table as it was, which the tests
 * check by comparing its full JSON text. The table is shared through KeyBindings::Current(), so
 * the fixture fills it before each test and empties it afterwards.
 */
#include "platform/input/key_bindings.h"

#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/input/input.h"

namespace mech {
namespace {

// Each row holds the id, a label, what gameplay reads, three default slots and a fixed text for
// descriptions. What gameplay reads is a key name, a "button:" name or one side of an axis. Slots
// 0 and 1 take keys and mouse buttons, slot 2 takes controller controls, and an empty slot is
// unbound.
std::vector<InputAction> Table() {
  return {
      {"Jump", "Jump", "Space", {"Space", "", "PadA"}, ""},
      {"Grab", "Grab", "O", {"O", "E", "PadY"}, ""},
      {"Roll", "Roll", "Q", {"Q", "", "PadLeftShoulder"}, ""},
      {"Missile", "Missile", "button:Fire1", {"Mouse0", "LeftControl", "PadRightTrigger"}, ""},
      {"Left", "Move left", "axis:Horizontal-", {"A", "LeftArrow", ""}, "Left stick left"},
      {"Right", "Move right", "axis:Horizontal+", {"D", "RightArrow", ""}, "Left stick right"},
  };
}

struct BindingsFixture : ::testing::Test {
  Engine engine;
  KeyBindings& table = KeyBindings::Current();
  int changes = 0;
  void SetUp() override {
    Log::SetEcho(false);
    table.SetActions(Table());
    table.SetOnChange([this] { changes++; });
  }
  void TearDown() override {
    // The callback captures this fixture, which is about to be destroyed while the table lives on.
    // It goes first, so emptying the table cannot call it.
    table.SetOnChange(nullptr);
    table.SetActions({});
  }
  void Frame() { engine.Frame(1.0 / 60.0); }
  // Only presses: the key stays down until Lift, which lets a test hold two controls at once.
  void Tap(const std::string& key) {
    Input::FeedKey(key, true);
    Frame();
  }
  void Lift(const std::string& key) {
    Input::FeedKey(key, false);
    Frame();
  }
};

TEST_F(BindingsFixture, RebindingSwapsWithTheSlotThatHeldTheControlOrRefuses) {
  struct Case {
    const char* note;
    const char* action;
    int slot;
    const char* control;
    bool ok;
    // after: the slot itself, and the slot that held the control before (if any)
    const char* swappedAction;
    // -1 means that no other slot held the control, and then swappedNow is not looked at.
    int swappedSlot;
    const char* swappedNow;
  } cases[] = {
      {"a free key", "Jump", 1, "J", true, "", -1, ""},
      {"spelt loosely", "Jump", 1, "left shift", true, "", -1, ""},
      {"another action's key: they swap", "Roll", 0, "O", true, "Grab", 0, "Q"},
      {"into an empty slot: the other slot empties", "Jump", 1, "E", true, "Grab", 1, ""},
      {"own other slot: the two swap", "Grab", 1, "O", true, "Grab", 0, "E"},
      {"a mouse button", "Jump", 0, "Mouse0", true, "Missile", 0, "Space"},
      {"controller control", "Roll", 2, "PadY", true, "Grab", 2, "PadLeftShoulder"},
      {"clearing", "Grab", 0, "", true, "", -1, ""},
      {"a key in the controller slot", "Roll", 2, "R", false, "", -1, ""},
      {"a controller control in a key slot", "Roll", 0, "PadA", false, "", -1, ""},
      {"the full-screen key", "Roll", 0, "F11", false, "", -1, ""},
      {"no such key", "Roll", 0, "Banana", false, "", -1, ""},
      {"no such action", "Fly", 0, "R", false, "", -1, ""},
      {"no such slot", "Roll", 3, "R", false, "", -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    table.ResetToDefaults();
    std::string before = table.ToJsonText();
    // Cleared after the reset, so that only a change reported by Rebind itself is counted.
    changes = 0;
    RebindResult r = table.Rebind(c.action, c.slot, c.control);
    EXPECT_EQ(r.ok, c.ok) << r.error;
    if (!c.ok) {
      EXPECT_FALSE(r.error.empty());
      // Comparing the whole table would also reveal a swap that was half done before the refusal.
      EXPECT_EQ(table.ToJsonText(), before);
      EXPECT_EQ(changes, 0);
      continue;
    }
    EXPECT_EQ(changes, 1);
    // KeyName gives the table's spelling, so "left shift" in the cases can be compared with what
    // was stored.
    EXPECT_EQ(table.Control(c.action, c.slot), Input::KeyName(c.control));
    EXPECT_EQ(r.swappedAction, c.swappedAction);
    EXPECT_EQ(r.swappedSlot, c.swappedSlot);
    if (r.swappedSlot >= 0) EXPECT_EQ(table.Control(c.swappedAction, c.swappedSlot), c.swappedNow);
    // Never one control in two slots.
    std::map<std::string, int> uses;
    // Controls must leave out empty slots: the default table has several, and counting them would
    // bring one entry above 1.
    for (const InputAction& a : table.actions())
      for (const std::string& ctl : table.Controls(a.id)) EXPECT_EQ(++uses[ctl], 1) << ctl;
  }
}

TEST_F(BindingsFixture, StoredTableRoundTripsAndABrokenOneChangesNothing) {
  table.Rebind("Grab", 0, "G");
  table.Rebind("Jump", 2, "PadB");
  std::string stored = table.ToJsonText();
  table.ResetToDefaults();
  // An empty result means success; otherwise the text says what is wrong.
  EXPECT_EQ(table.LoadJsonText(stored), "");
  EXPECT_EQ(table.Control("Grab", 0), "G");
  EXPECT_EQ(table.Control("Jump", 2), "PadB");
  EXPECT_EQ(table.Control("Roll", 0), "Q");

  // Left out or unknown actions: the rest still loads.
  EXPECT_EQ(table.LoadJsonText(R"({"Roll": ["R", "", ""], "Teleport": ["T", "", ""]})"), "");
  EXPECT_EQ(table.Control("Roll", 0), "R");
  EXPECT_EQ(table.Control("Grab", 0), "O");  // back to its default

  // The last case clashes although it names only Jump: Roll is left out, so it falls back to its
  // default Q, which Jump now claims as well.
  struct Broken {
    const char* text;
    const char* says;
  } broken[] = {
      {"{not json", "not JSON"},
      {R"(["Space"])", "not a JSON object"},
      {R"({"Jump": "Space"})", "\"Jump\": not a list"},
      {R"({"Jump": ["Space", ""]})", "\"Jump\": not a list"},
      {R"({"Jump": ["Space", 4, ""]})", "slot 1: not a text"},
      {R"({"Jump": ["Banana", "", ""]})", "no key, mouse button or controller control named \"Banana\""},
      {R"({"Jump": ["PadA", "", ""]})", "slots 0 and 1 take"},
      {R"({"Jump": ["Space", "", "W"]})", "slot 2 takes"},
      {R"({"Jump": ["Q", "", "PadA"]})", "\"Q\" is bound to both"},
  };
  // The table must differ from its defaults here, or a failed load that had already reset it would
  // go unnoticed.
  table.Rebind("Grab", 0, "G");
  std::string kept = table.ToJsonText();
  for (const Broken& b : broken) {
    SCOPED_TRACE(b.text);
    std::string error = table.LoadJsonText(b.text);
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
    EXPECT_EQ(table.ToJsonText(), kept);
  }
}

TEST_F(BindingsFixture, ReadersSeeTheBoundControlsFromTheNextFrame) {
  Tap("O");
  EXPECT_TRUE(Input::GetKeyDown("O"));
  Lift("O");
  table.Rebind("Grab", 0, "G");
  Tap("G");
  EXPECT_TRUE(Input::GetKeyDown("O"));  // what gameplay reads follows the binding
  Lift("G");
  EXPECT_TRUE(Input::GetKeyUp("O"));
  Tap("O");  // the old key works nothing now
  EXPECT_FALSE(Input::GetKey("O"));
  Lift("O");

  // Two controls of one action: the action goes up when the last one does.
  Tap("E");
  Tap("G");
  EXPECT_FALSE(Input::GetKeyDown("O"));
  Lift("E");
  EXPECT_TRUE(Input::GetKey("O"));
  EXPECT_FALSE(Input::GetKeyUp("O"));
  Lift("G");
  EXPECT_TRUE(Input::GetKeyUp("O"));

  // Buttons and axes follow too.
  table.Rebind("Missile", 0, "F");
  Tap("F");
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  Lift("F");
  // Mouse0 lost its slot to F, so it no longer works Fire1.
  Input::FeedMouseButton(0, true);
  Frame();
  EXPECT_FALSE(Input::GetButton("Fire1"));
  Input::FeedMouseButton(0, false);
  table.Rebind("Left", 0, "J");
  Input::FeedKey("J", true);
  Input::FeedKey("A", true);
  // Both keys are down, but only J is bound to the left side. Once J is released the axis reads 0
  // with A still held.
  Frame();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
  Input::FeedKey("J", false);
  Frame();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);  // A is nobody's now
  Input::FeedKey("A", false);
  Tap("PadY");
  EXPECT_TRUE(Input::GetKeyDown("O"));
}

TEST_F(BindingsFixture, DescriptionsNameEveryBoundControl) {
  EXPECT_EQ(table.Describe("Missile"), "Left mouse / Left Ctrl / Right trigger");
  // Empty slots are skipped, and the fixed text comes last.
  EXPECT_EQ(table.Describe("Left"), "A / Left / Left stick left");
  table.Rebind("Roll", 0, "");
  table.Rebind("Roll", 2, "");
  EXPECT_EQ(table.Describe("Roll"), "unbound");
}

}  // namespace
}  // namespace mech
