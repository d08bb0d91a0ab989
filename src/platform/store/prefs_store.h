#pragma once
// Named integers and texts kept on disk in an SQLite file (WAL mode, one autocommitted
// statement per write), or in memory. Opening never fails: a damaged file is set aside and an
// unwritable folder leaves a memory store, each with an error line, so the game always starts.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace mech {

// The open database and its kept statements.
struct PrefsConnection;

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
  int32_t GetInt(std::string_view key, int32_t defaultValue);
  void SetInt(std::string_view key, int32_t value);
  std::string GetString(std::string_view key);  // absent = ""
  void SetString(std::string_view key, std::string_view text);
  bool HasKey(std::string_view key);
  void DeleteKey(std::string_view key);

  // False for a memory store, including one that replaced a file that could not be kept.
  bool IsPersistent() const { return !filePath_.empty(); }
  // The file in use; empty for a memory store.
  const std::filesystem::path& FilePath() const { return filePath_; }

 private:
  PrefsStore(std::unique_ptr<PrefsConnection> connection, std::filesystem::path filePath);
  // A write that the file refused: keep what is known in memory so the run goes on consistently.
  void FallBackToMemory(const std::string& reason);
  // Runs one write statement, falling back to memory (and running it there) when the file fails.
  template <typename Run>
  void Write(Run run);

  std::unique_ptr<PrefsConnection> connection_;
  std::filesystem::path filePath_;
};

}  // namespace mech
