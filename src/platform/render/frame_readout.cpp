#include "platform/render/frame_readout.h"

#include <cmath>
#include <cstdio>

namespace mech {

namespace {
struct ReadoutState {
  bool enabled = false;
  double sum = 0.0;
  int frames = 0;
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
  if (!(realSeconds > 0.0) || !std::isfinite(realSeconds)) return;
  ReadoutState& s = S();
  s.sum += realSeconds;
  ++s.frames;
  if (s.sum < kWindow) return;
  double ms = s.sum * 1000.0 / s.frames;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.1f ms  %.0f FPS", ms, s.frames / s.sum);
  s.text = buf;
  s.sum = 0.0;
  s.frames = 0;
}

const std::string& FrameReadout::text() { return S().text; }

void FrameReadout::Reset() {
  bool on = S().enabled;
  S() = ReadoutState{};
  S().enabled = on;
}

}  // namespace mech
