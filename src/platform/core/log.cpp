#include "platform/core/log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace mech {
namespace {

constexpr size_t kKeptLines = 20000;

struct LogState {
  std::mutex mutex;
  std::deque<LogLine> lines;
  size_t unread = 0;  // lines at the back not yet handed out by TakeNew
  bool echo = true;
};

LogState& State() {
  static LogState s;
  return s;
}

void Write(bool error, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.echo) {
    std::fprintf(stderr, "%s%.*s\n", error ? "ERROR: " : "", static_cast<int>(text.size()), text.data());
  }
  s.lines.push_back({error, std::string(text)});
  s.unread++;
  if (s.lines.size() > kKeptLines) s.lines.pop_front();
  if (s.unread > s.lines.size()) s.unread = s.lines.size();
}

}  // namespace

void Log::Info(std::string_view text) { Write(false, text); }
void Log::Error(std::string_view text) { Write(true, text); }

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

bool Log::Contains(std::string_view fragment) { return CountContaining(fragment) > 0; }

size_t Log::CountContaining(std::string_view fragment) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  size_t n = 0;
  for (const auto& l : s.lines)
    if (l.text.find(fragment) != std::string::npos) n++;
  return n;
}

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

}  // namespace mech
