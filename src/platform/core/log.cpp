/*
 * Sends each line to the terminal, the log file and a bounded in-memory record, all under one
 * mutex. The public calls lock the shared state and the helpers named Locked expect that lock to
 * be held already. The file is rotated by size, both on opening and before a write.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <mutex>
#include <system_error>

namespace mech {
namespace {

constexpr size_t kKeptLines = 20000;

enum class Kind { Info, Status, Warning, Error };

struct LogState {
  std::mutex mutex;
  std::deque<LogLine> lines;
  // Never exceeds lines.size(), since TakeNew steps back this far from the end.
  size_t unread = 0;  // lines at the back not yet handed out by TakeNew
  bool echo = true;
  bool verbose = false;
  std::FILE* file = nullptr;
  std::filesystem::path filePath;
  // Running count, so that a write need not ask the file system for the size.
  size_t fileBytes = 0;
  size_t rotateBytes = 0;
  int keptFiles = 0;
};

LogState& State() {
  static LogState s;
  return s;
}

// file -> file.1 -> file.2 ...; the oldest falls off the end.
void Rotate(const std::filesystem::path& file, int keptFiles) {
  std::error_code ec;
  auto numbered = [&](int n) { return std::filesystem::path(file.string() + "." + std::to_string(n)); };
  std::filesystem::remove(numbered(keptFiles), ec);
  // Works from the highest number down so that each target name is already vacant. With keptFiles
  // 3, file.3 is removed, file.2 becomes file.3, file.1 becomes file.2, and the current file
  // becomes file.1.
  for (int n = keptFiles - 1; n >= 1; n--)
    if (std::filesystem::exists(numbered(n), ec)) std::filesystem::rename(numbered(n), numbered(n + 1), ec);
  if (keptFiles > 0)
    std::filesystem::rename(file, numbered(1), ec);
  else
    std::filesystem::remove(file, ec);
}

bool OpenLocked(LogState& s) {
  // Append mode keeps what is already there, so the byte count starts from the existing size.
  s.file = std::fopen(s.filePath.c_str(), "ab");
  if (!s.file) return false;
  std::error_code ec;
  auto size = std::filesystem::file_size(s.filePath, ec);
  s.fileBytes = ec ? 0 : static_cast<size_t>(size);
  return true;
}

void WriteFileLocked(LogState& s, bool error, std::string_view text) {
  if (!s.file) return;
  // Checked before writing, so a file can pass the limit by its last line, and a line is never
  // split between two files.
  if (s.rotateBytes > 0 && s.fileBytes >= s.rotateBytes) {
    std::fclose(s.file);
    s.file = nullptr;
    Rotate(s.filePath, s.keptFiles);
    // If reopening fails, file stays null and later lines skip the file until OpenFile is called
    // again.
    if (!OpenLocked(s)) return;
  }
  const char* prefix = error ? "ERROR: " : "";
  // The precision bounds the read, because a string_view need not end in a null character.
  int n = std::fprintf(s.file, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  if (n > 0) s.fileBytes += static_cast<size_t>(n);
  std::fflush(s.file);  // a crash loses nothing that was logged
}

void Write(Kind kind, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  bool error = kind == Kind::Error;
  if (s.echo && (s.verbose || kind != Kind::Info)) {
    std::fprintf(stderr, "%s%.*s\n", error ? "ERROR: " : "", static_cast<int>(text.size()), text.data());
  }
  WriteFileLocked(s, error, text);
  s.lines.push_back({error, std::string(text)});
  s.unread++;
  if (s.lines.size() > kKeptLines) s.lines.pop_front();
  // When the record is full of unread lines, the push raises unread to 20001 while the pop leaves
  // 20000 lines; the lost line must not be counted.
  if (s.unread > s.lines.size()) s.unread = s.lines.size();
}

}  // namespace

void Log::Info(std::string_view text) { Write(Kind::Info, text); }
void Log::Error(std::string_view text) { Write(Kind::Error, text); }
void Log::Status(std::string_view text) { Write(Kind::Status, text); }
void Log::Warning(std::string_view text) { Write(Kind::Warning, text); }

std::vector<LogLine> Log::TakeNew() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::vector<LogLine> out(s.lines.end() - static_cast<long>(s.unread), s.lines.end());
  s.unread = 0;
  return out;
}

std::vector<LogLine> Log::All() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return {s.lines.begin(), s.lines.end()};
}

std::vector<LogLine> Log::Last(size_t count) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Asking for more lines than are held returns them all.
  size_t n = std::min(count, s.lines.size());
  return {s.lines.end() - static_cast<long>(n), s.lines.end()};
}

// Takes no lock itself: CountContaining does, and locking a std::mutex twice on one thread is
// undefined behaviour.
bool Log::Contains(std::string_view fragment) { return CountContaining(fragment) > 0; }

size_t Log::CountContaining(std::string_view fragment) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  size_t n = 0;
  for (const auto& l : s.lines)
    if (l.text.find(fragment) != std::string::npos) n++;
  return n;
}

// Empties the record only; the log file keeps its lines.
void Log::Clear() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.lines.clear();
  s.unread = 0;
}

void Log::SetEcho(bool echo) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

void Log::SetVerbose(bool verbose) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.verbose = verbose;
}

bool Log::OpenFile(const std::filesystem::path& file, size_t rotateBytes, int keptFiles) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Opening a second file closes the first, even if the new one then fails to open.
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.filePath = file;
  s.rotateBytes = rotateBytes;
  s.keptFiles = keptFiles;
  std::error_code ec;
  // With rotateBytes 0 the file is never rotated, here or in WriteFileLocked.
  if (rotateBytes > 0 && std::filesystem::exists(file, ec) && std::filesystem::file_size(file, ec) >= rotateBytes)
    Rotate(file, keptFiles);
  return OpenLocked(s);
}

void Log::CloseFile() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

}  // namespace mech
