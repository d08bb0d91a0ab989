/*
 * Record adds up frame times in one static state shared by the whole process and, when a window is
 * full, formats the averages into the text and starts the sums again. CountTriangles feeds the
 * same window, so it has to run before the Record of its frame.
 */
#include "platform/render/frame_readout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace mech {

namespace {
struct ReadoutState {
  bool enabled = false;
  double sum = 0.0;
  int frames = 0;
  double triangles = 0.0;
  bool countsTriangles = false;
  std::string text;
};
ReadoutState& S() {
  static ReadoutState s;
  return s;
}
}  // namespace

void FrameReadout::SetEnabled(bool on) { S().enabled = on; }
bool FrameReadout::enabled() { return S().enabled; }

void FrameReadout::Record(double realSeconds) {
  // Written as a negated comparison so that NaN is rejected too.
  if (!(realSeconds > 0.0) || !std::isfinite(realSeconds)) return;
  ReadoutState& s = S();
  s.sum += realSeconds;
  ++s.frames;
  if (s.sum < kWindow) return;
  // Four frames of 0.125 s fill the window and read "125.0 ms  8 FPS".
  double ms = s.sum * 1000.0 / s.frames;
  char buf[80];
  int n = std::snprintf(buf, sizeof buf, "%.1f ms  %.0f FPS", ms, s.frames / s.sum);
  if (s.countsTriangles) {
    double mean = s.triangles / s.frames;
    // From 9999.5 on, "%.0f" would round up to five digits.
    if (mean >= 9999.5)
      std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), "  %.0fk tris", mean / 1000.0);
    else
      std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), "  %.0f tris", mean);
  }
  s.text = buf;
  s.sum = 0.0;
  s.frames = 0;
  s.triangles = 0.0;
}

void FrameReadout::CountTriangles(int64_t triangles) {
  S().triangles += static_cast<double>(std::max<int64_t>(triangles, 0));
  S().countsTriangles = true;
}

const std::string& FrameReadout::text() { return S().text; }

void FrameReadout::Reset() {
  bool on = S().enabled;
  S() = ReadoutState{};
  S().enabled = on;
}

}  // namespace mech
