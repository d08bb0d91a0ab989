#pragma once
// The console: plain normal and error lines. Everything goes to standard error and to an in-memory
// record that tests and the automation driver read back.
#include <cstddef>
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

  // Lines written since the previous call (the automation driver's "log" command).
  static std::vector<LogLine> TakeNew();
  // Every line still held (the record keeps the most recent lines only).
  static std::vector<LogLine> All();
  static bool Contains(std::string_view fragment);
  static size_t CountContaining(std::string_view fragment);
  static void Clear();
  // Silences standard error (the record still fills); tests and benchmarks use it.
  static void SetEcho(bool echo);
};

}  // namespace mech
