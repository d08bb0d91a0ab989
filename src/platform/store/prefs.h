#pragma once
// The stored settings as the game sees them: six static operations on one process-wide store.
// The store opens on first use at the resolved data folder unless Open or UseMemory chose first.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/prefs_store.h"

namespace mech {

class Prefs {
 public:
  // Opens the file store in the folder that ResolveDataDir picks for this flag value
  // (the app's --data-dir), replacing any store already open.
  static void Open(const std::optional<std::string>& dataDirFlag = std::nullopt);
  // A fresh empty store that is never written to disk (tests).
  static void UseMemory();
  // Closes the store; the next operation opens the default one again.
  static void Close();

  // Writes answer whether they reached the file; see PrefsStore.
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  static bool SetInt(std::string_view key, int32_t value);
  static std::string GetString(std::string_view key);
  static bool SetString(std::string_view key, std::string_view text);
  static bool HasKey(std::string_view key);
  static bool DeleteKey(std::string_view key);

  // The store in use, opened on demand.
  static PrefsStore& Store();

  // Changes with every write made here and every store opened or closed: a reader that keeps a
  // stored value reads it again only when this has moved, rather than asking the file each frame.
  static uint64_t Revision();
};

}  // namespace mech
