// What each read answers after a sequence of writes, on the file store and the memory store.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

#include "platform/store/pref_key.h"
#include "platform/store/prefs.h"
#include "platform/store/prefs_store.h"
#include "store_test_support.h"

namespace mech {
namespace {

using test::TempDir;

// Runs one table of write sequences against both the file store and the memory store and compares
// what the three reads, GetInt, GetString and HasKey, answer afterwards. The bool test parameter
// picks the store, and for the file store the reads are repeated after closing and reopening.
// Separate tests cover how PrefKey joins names and how the static Prefs facade switches between
// stores.
struct ValueCase {
  const char* name;
  std::function<void(PrefsStore&)> writes;
  std::string key;
  // No case writes 7, so reading 7 means that the default was returned, either because the key is
  // absent or because it holds text.
  int32_t expectedInt;  // read with default 7
  std::string expectedText;
  bool expectedHas;
};

// The length is given because the text contains a zero byte, where a plain C string would end. The
// nine bytes are a, the zero, b, three for the euro sign, a newline and two quote marks.
const std::string kBinaryText("a\0b\xE2\x82\xAC\n\"'", 9);

std::vector<ValueCase> Cases() {
  return {
      {"NeverWritten", [](PrefsStore&) {}, "COINS", 7, "", false},
      {"Int", [](PrefsStore& s) { s.SetInt("COINS", 42); }, "COINS", 42, "", true},
      {"IntMax", [](PrefsStore& s) { s.SetInt("K", INT32_MAX); }, "K", INT32_MAX, "", true},
      {"IntMin", [](PrefsStore& s) { s.SetInt("K", INT32_MIN); }, "K", INT32_MIN, "", true},
      {"IntZeroIsNotAbsent", [](PrefsStore& s) { s.SetInt("K", 0); }, "K", 0, "", true},
      {"Text", [](PrefsStore& s) { s.SetString("K", "hello"); }, "K", 7, "hello", true},
      {"EmptyTextIsPresent", [](PrefsStore& s) { s.SetString("K", ""); }, "K", 7, "", true},
      {"NumericTextIsNotAnInt", [](PrefsStore& s) { s.SetString("K", "-8584036372854775808"); }, "K", 7,
       "-8584036372854775808", true},
      {"TextBytesKeptExactly", [](PrefsStore& s) { s.SetString("K", kBinaryText); }, "K", 7, kBinaryText, true},
      {"IntReplacedByText",
       [](PrefsStore& s) {
         s.SetInt("K", 5);
         s.SetString("K", "x");
       },
       "K", 7, "x", true},
      {"TextReplacedByInt",
       [](PrefsStore& s) {
         s.SetString("K", "x");
         s.SetInt("K", 5);
       },
       "K", 5, "", true},
      {"LastWriteWins",
       [](PrefsStore& s) {
         s.SetInt("K", 1);
         s.SetInt("K", 2);
       },
       "K", 2, "", true},
      {"Deleted",
       [](PrefsStore& s) {
         s.SetInt("K", 5);
         s.DeleteKey("K");
       },
       "K", 7, "", false},
      {"DeletingAbsentKeyIsHarmless", [](PrefsStore& s) { s.DeleteKey("K"); }, "K", 7, "", false},
      {"DeleteLeavesOtherKeys",
       [](PrefsStore& s) {
         s.SetInt("A", 1);
         s.SetInt("B", 2);
         s.DeleteKey("A");
       },
       "B", 2, "", true},
      {"KeysAreCaseSensitive", [](PrefsStore& s) { s.SetInt("coins", 5); }, "COINS", 7, "", false},
      {"EmptyKey", [](PrefsStore& s) { s.SetInt("", 9); }, "", 9, "", true},
      {"FamilyKeyName", [](PrefsStore& s) { s.SetInt(PrefKey("PlayerIndex", 1, 0), 1); }, "PlayerIndex10", 1, "", true},
  };
}

class PrefsValues : public ::testing::TestWithParam<bool> {
 protected:
  // True opens a store in the test's folder, false one in memory.
  std::unique_ptr<PrefsStore> MakeStore() {
    return GetParam() ? PrefsStore::OpenFolder(dir_.Path()) : PrefsStore::OpenMemory();
  }
  TempDir dir_;
};

TEST_P(PrefsValues, ReadsAnswerWhatTheWritesLeft) {
  for (const ValueCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    // All cases share one folder, so a file left by the previous case would leak its keys into
    // this one. Removing a file that does not exist is not an error, which covers the first pass
    // and the memory run.
    std::filesystem::remove_all(dir_.Path() / PrefsStore::kFileName);
    auto store = MakeStore();
    // Without this check, a file store that had fallen back to memory could pass the first round
    // of reads.
    ASSERT_EQ(store->IsPersistent(), GetParam());
    c.writes(*store);
    EXPECT_EQ(store->GetInt(c.key, 7), c.expectedInt);
    EXPECT_EQ(store->GetString(c.key), c.expectedText);
    EXPECT_EQ(store->HasKey(c.key), c.expectedHas);
    // Closed before the reopening below, so that the second round of reads cannot be answered by
    // the store that did the writing.
    store.reset();
    if (GetParam()) {
      // The same answers from the file alone.
      auto reopened = MakeStore();
      EXPECT_EQ(reopened->GetInt(c.key, 7), c.expectedInt);
      EXPECT_EQ(reopened->GetString(c.key), c.expectedText);
      EXPECT_EQ(reopened->HasKey(c.key), c.expectedHas);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefsValues, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

TEST(PrefKey, JoinsNumbersWithoutSeparator) {
  // Stored values are found by this exact text, so a change in how the parts are joined would
  // leave existing saves unreachable.
  EXPECT_EQ(PrefKey("PlayerIndex", 1, 0), "PlayerIndex10");
  EXPECT_EQ(PrefKey("PlayerIndex", 1, 2), "PlayerIndex12");
  EXPECT_EQ(PrefKey("UNLOCKED_LEVELS_", 0), "UNLOCKED_LEVELS_0");
  EXPECT_EQ(PrefKey("SelectedPlayerIndex", 3), "SelectedPlayerIndex3");
}

TEST(PrefsFacade, MemoryStoreStartsEmptyEachTime) {
  Prefs::UseMemory();
  Prefs::SetInt("COINS", 5);
  EXPECT_EQ(Prefs::GetInt("COINS", 100), 5);
  // A second call replaces the store rather than reusing it, so the 5 is gone and the default of
  // 100 comes back.
  Prefs::UseMemory();
  EXPECT_EQ(Prefs::GetInt("COINS", 100), 100);
  EXPECT_FALSE(Prefs::Store().IsPersistent());
  // The facade's store is static and outlives the test, so each test closes it for the next.
  Prefs::Close();
}

TEST(PrefsFacade, OpenUsesTheGivenFolder) {
  TempDir dir;
  Prefs::Open(dir.String());
  Prefs::SetString("DAILY_BONUS_LAST_TIME_", "-1");
  EXPECT_EQ(Prefs::Store().FilePath(), dir.Path() / "prefs.sqlite");
  // Closing and opening again makes the next read come from the folder, not from the store that
  // wrote the value.
  Prefs::Close();
  Prefs::Open(dir.String());
  EXPECT_EQ(Prefs::GetString("DAILY_BONUS_LAST_TIME_"), "-1");
  Prefs::Close();
}

}  // namespace
}  // namespace mech
