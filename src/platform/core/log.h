#pragma once
// The console: plain normal and error lines. Every line goes to an in-memory record that tests,
// the automation driver and the in-game console read back, and to the log file once one is open.
// The terminal is kept quiet: it shows errors, warnings and status lines, and every line only when
// asked to be verbose.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mech {

struct LogLine {
  bool error = false;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Error(std::string_view text);
  // Normal lines the player running from a terminal should see even when it is quiet: what the
  // run is doing (status) and what is wrong but not an error (warnings).
  static void Status(std::string_view text);
  static void Warning(std::string_view text);

  // Lines written since the previous call (the automation driver's "log" command).
  static std::vector<LogLine> TakeNew();
  // Every line still held (the record keeps the most recent lines only).
  static std::vector<LogLine> All();
  // The last `count` lines, oldest first.
  static std::vector<LogLine> Last(size_t count);
  static bool Contains(std::string_view fragment);
  static size_t CountContaining(std::string_view fragment);
  static void Clear();
  // Silences standard error (the record still fills); tests and benchmarks use it.
  static void SetEcho(bool echo);
  // True: every line reaches the terminal, not only errors, warnings and status.
  static void SetVerbose(bool verbose);

  // Appends every line to `file` from now on. A file that has grown past `rotateBytes` is moved
  // aside first (file.1, file.2, ... up to `keptFiles`), at opening and whenever it grows past the
  // size during the run. False when the file cannot be opened (the game goes on without it).
  static bool OpenFile(const std::filesystem::path& file, size_t rotateBytes = 1 << 20, int keptFiles = 3);
  static void CloseFile();
};

}  // namespace mech
