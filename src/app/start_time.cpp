/*
 * Takes a start time during static initialisation and logs once how long the first frame took from
 * there.
 */
#include "app/start_time.h"

#include <chrono>
#include <cstdio>

#include "platform/core/log.h"

namespace mech::app {

namespace {
// A steady clock, so setting the system's time cannot bend the figure.
const std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();
bool g_noted = false;
}  // namespace

double MillisecondsSinceStart() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_start).count();
}

void NoteFirstFrame(const char* what) {
  // Presentations call this after each frame.
  if (g_noted) return;
  g_noted = true;
  char line[128];
  std::snprintf(line, sizeof line, "First frame drawn after %.0f ms (%s)", MillisecondsSinceStart(), what);
  Log::Info(line);
}

}  // namespace mech::app
