/*
 * Checks that the game's key bindings survive a restart through Prefs and that a damaged stored
 * table gives way to the defaults. Changes made through the InputBindings component are written to
 * Prefs as JSON, and LoadInputBindings reads them back into the shared KeyBindings::Current()
 * table. The last test uses a table of its own to check the default actions themselves.
 */
#include "player/input_bindings.h"

#include <gtest/gtest.h>

#include "foundation/pref_keys.h"
#include "platform/input/input.h"
#include "platform/store/prefs.h"

namespace mech {
namespace {

struct StoredBindings : ::testing::Test {
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    Prefs::UseMemory();
  }
  void TearDown() override {
    // The shared table outlives the test's Engine, so the change callback is dropped along with
    // the actions.
    KeyBindings::Current().SetOnChange(nullptr);
    KeyBindings::Current().SetActions({});
    Prefs::Close();
  }
};

TEST_F(StoredBindings, EveryChangeIsStoredAndTheNextStartReadsItBack) {
  Engine engine;
  InstallInputBindings(engine);
  auto* bindings = engine.Find("InputBindings")->GetComponent<InputBindings>();
  ASSERT_NE(bindings, nullptr);
  EXPECT_TRUE(bindings->Rebind("Grab", 0, "G"));
  EXPECT_TRUE(bindings->Rebind("AirRaid", 0, "G"));  // Grab's key now: Grab gets M
  EXPECT_NE(bindings->lastResult.find("from Grab"), std::string::npos) << bindings->lastResult;
  // Slot 2 does not take a keyboard key, so the call is refused and returns false.
  EXPECT_FALSE(bindings->Rebind("Help", 2, "H"));
  std::string stored = Prefs::GetString(keys::kKeyBindings);
  EXPECT_EQ(stored, KeyBindings::Current().ToJsonText());

  // With the table emptied, the bindings checked below can only come from the stored text.
  KeyBindings::Current().SetActions({});  // the process ends
  LoadInputBindings();                    // and starts again
  EXPECT_EQ(bindings->Binding("Grab", 0), "M");
  EXPECT_EQ(bindings->Binding("AirRaid", 0), "G");
  EXPECT_FALSE(Log::Contains("KeyBindings"));

  bindings->ResetToDefaults();
  EXPECT_EQ(bindings->Binding("Grab", 0), "O");
  EXPECT_EQ(Prefs::GetString(keys::kKeyBindings), KeyBindings::Current().ToJsonText());
}

// The rows break the table at different levels: the syntax, a pad control in a keyboard slot, and
// a key that another action already uses. One bad entry rejects the whole table, so every action
// must be back at its defaults.
TEST_F(StoredBindings, ABrokenStoredValueStartsWithTheDefaultsAndSaysWhichKey) {
  struct Case {
    const char* stored;
    const char* says;
  } cases[] = {
      {"{\"Grab\": [\"G\"", "not JSON"},
      {R"({"Grab": ["PadY", "", ""]})", "slots 0 and 1 take"},
      {R"({"Grab": ["Q", "", ""]})", "bound to both"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Cleared for each row, so that a message from the row before cannot satisfy the checks.
    Log::Clear();
    Prefs::SetString(keys::kKeyBindings, c.stored);
    LoadInputBindings();
    EXPECT_TRUE(Log::Contains("Stored \"KeyBindings\" is broken"));
    EXPECT_TRUE(Log::Contains(c.says));
    for (const InputAction& a : GameInputActions())
      for (int s = 0; s < KeyBindings::kSlots; s++)
        EXPECT_EQ(KeyBindings::Current().Control(a.id, s), a.defaults[static_cast<size_t>(s)]) << a.id;
    // The broken value stays where it is until the player changes a control.
    EXPECT_EQ(Prefs::GetString(keys::kKeyBindings), c.stored);
  }
}

TEST(GameInputActionsTable, EveryDefaultIsAValidControlUsedOnce) {
  KeyBindings table;
  table.SetActions(GameInputActions());
  // Loading the defaults as a stored table runs every check a stored table gets.
  EXPECT_EQ(table.LoadJsonText(table.ToJsonText()), "");
  for (const char* reads : {"Space", "O", "Z", "Q", "M", "C", "1", "2", "3", "4", "Escape", "LeftShift", "button:Fire1",
                            "button:Fire2", "axis:Horizontal+", "axis:Horizontal-", "axis:Vertical+", "axis:Vertical-"})
    EXPECT_TRUE(table.IsRead(reads)) << reads;
}

}  // namespace
}  // namespace mech
