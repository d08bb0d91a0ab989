/*
 * Keeps the device-facing state in one process-wide AppState, reached through S(), and offers it
 * through static calls. Handlers for links, vibration and the cursor are plugged in from outside;
 * without them a link goes to the log or the browser, a vibration to the log, and a cursor request
 * only sets its flag. The window publishes its size through Screen::Set, and the game reads it
 * back from the same state.
 */
#include "platform/core/application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/core/log.h"

extern char** environ;

namespace mech {
namespace {
struct AppState {
  int memoryMb = 0;
  int quality = 2;
  bool cursorLocked = false;
  bool headless = false;
  std::function<bool(const std::string&)> opener;
  std::function<void()> vibrate;
  std::function<void(bool)> cursorHandler;
  int screenW = 1280, screenH = 720;
  float dpi = 96.0f;
};
// Built on first use, so a call made during static initialisation elsewhere finds it ready.
AppState& S() {
  static AppState s;
  return s;
}

// Takes a name and a number from each line and drops the rest: "MemTotal: 16384000 kB" gives
// 16384000 / 1024 = 16000 MB. If the entry cannot be read, 4096 is assumed.
int ReadMachineMemoryMb() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  long kb = 0;
  while (in >> key >> kb) {
    if (key == "MemTotal:") return static_cast<int>(kb / 1024);
    std::string rest;
    std::getline(in, rest);
  }
  return 4096;
}

bool LaunchBrowser(const std::string& address) {
  // posix_spawnp with the address as the single argument: no shell ever sees it.
  const char* argv[] = {"xdg-open", address.c_str(), nullptr};
  pid_t pid = 0;
  // Zero means the process was started, not that a page opened; the exit status collected below is
  // ignored.
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
  if (rc != 0) {
    Log::Error("could not start xdg-open for " + address);
    return false;
  }
  // Reap it off the main thread so that the frame never waits for the browser hand-over.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}
}  // namespace

std::string Application::version() {
#ifdef MECH_VERSION
  return MECH_VERSION;
#else
  return "0.1.0";
#endif
}

int Application::systemMemorySize() {
  // The machine's value is cached after the first read. Setting zero or less makes the next call
  // read it again.
  if (S().memoryMb <= 0) S().memoryMb = ReadMachineMemoryMb();
  return S().memoryMb;
}
void Application::SetSystemMemorySize(int mb) { S().memoryMb = mb; }
int Application::qualityLevel() { return S().quality; }
void Application::SetQualityLevel(int level) { S().quality = level; }

bool Application::IsOpenableAddress(const std::string& address) {
  auto lower = address;
  for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  bool scheme = lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0;
  if (!scheme) return false;
  for (unsigned char ch : address)
    if (ch < 0x21 || ch == 0x7f) return false;  // no spaces or control characters
  return address.size() > 8;
}

// The check precedes every route, so an installed opener receives only accepted addresses. The
// opener wins over headless mode, which logs and reports success.
bool Application::OpenURL(const std::string& address) {
  if (!IsOpenableAddress(address)) {
    Log::Error("refused to open an address that is not http or https: " + address);
    return false;
  }
  if (S().opener) return S().opener(address);
  if (S().headless) {
    Log::Info("OpenURL " + address);
    return true;
  }
  return LaunchBrowser(address);
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) { S().opener = std::move(opener); }

void Application::Vibrate() {
  if (S().vibrate)
    S().vibrate();
  else
    Log::Info("Vibrate");
}
void Application::SetVibrateHandler(std::function<void()> handler) { S().vibrate = std::move(handler); }
// The flag is stored first, so a handler that reads cursorLocked() sees the new value. The handler
// also runs when the value has not changed.
void Application::SetCursorLocked(bool locked) {
  S().cursorLocked = locked;
  if (S().cursorHandler) S().cursorHandler(locked);
}
bool Application::cursorLocked() { return S().cursorLocked; }
void Application::SetCursorLockHandler(std::function<void(bool)> handler) { S().cursorHandler = std::move(handler); }
bool Application::isHeadless() { return S().headless; }
void Application::SetHeadless(bool headless) { S().headless = headless; }

int Screen::width() { return S().screenW; }
int Screen::height() { return S().screenH; }
float Screen::dpi() { return S().dpi; }
void Screen::Set(int width, int height, float dpi) {
  S().screenW = width;
  S().screenH = height;
  S().dpi = dpi;
}

}  // namespace mech
