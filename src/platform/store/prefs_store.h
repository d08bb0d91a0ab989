#pragma once
// Named integers and texts kept on disk in an SQLite file (WAL mode, one autocommitted
// statement per write), or in memory. Opening never fails: a file SQLite reports as damaged is set
// aside, and a file or folder that cannot be used leaves a memory store, each with an error line, so
// the game always starts. A memory store standing in for a file keeps trying to reach it, and
// writes everything it holds there once it can. The log is folded into the file off the writes.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace mech {

// The open database and its kept statements.
struct PrefsConnection;
class PrefsCheckpointer;

class PrefsStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite";

  // Opens dir/prefs.sqlite, creating the folder and the file when missing.
  static std::unique_ptr<PrefsStore> OpenFolder(const std::filesystem::path& dir);
  static std::unique_ptr<PrefsStore> OpenMemory();
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // A key holds one kind at a time; reading it as the other kind answers as if it were absent.
  // Writes answer whether they reached the file (false while the store runs in memory).
  int32_t GetInt(std::string_view key, int32_t defaultValue);
  bool SetInt(std::string_view key, int32_t value);
  std::string GetString(std::string_view key);  // absent = ""
  bool SetString(std::string_view key, std::string_view text);
  bool HasKey(std::string_view key);
  bool DeleteKey(std::string_view key);

  // The first time the store loses its file, one line for the player; nothing after that.
  std::optional<std::string> TakeNotice();

  // False for a memory store, including one that replaced a file that could not be kept.
  bool IsPersistent() const { return !filePath_.empty(); }
  // The file in use; empty for a memory store.
  const std::filesystem::path& FilePath() const { return filePath_; }

 private:
  PrefsStore(std::unique_ptr<PrefsConnection> connection, std::filesystem::path filePath,
             std::filesystem::path wantedFile = {});
  // A write that the file refused: keep what is known in memory so the run goes on consistently.
  void FallBackToMemory(const std::string& reason);
  // A memory store standing in for a file: at most every kRetryInterval, open the file again and
  // write the memory's contents through. True when the store is on the file again.
  bool TryReachFile();
  // Runs one write statement, falling back to memory (and running it there) when the file fails.
  template <typename Run>
  bool Write(Run run);

  static constexpr std::chrono::seconds kRetryInterval{1};

  std::unique_ptr<PrefsConnection> connection_;
  std::filesystem::path filePath_;
  std::filesystem::path wantedFile_;  // the file a memory store stands in for; empty if none
  std::chrono::steady_clock::time_point nextRetry_{};
  std::unique_ptr<PrefsCheckpointer> checkpointer_;
  bool noticeGiven_ = false;
  std::optional<std::string> notice_;
};

}  // namespace mech
