/*
 * Keeps one line for the whole process: Say replaces it and its countdown, Advance runs the time
 * down and empties it at zero, and current hands it out while subtitles are enabled.
 */
#include "platform/audio/subtitles.h"

namespace mech {

namespace {
struct SubtitleState {
  std::string line;
  double left = 0.0;
  bool enabled = true;
};
SubtitleState& S() {
  static SubtitleState s;
  return s;
}
const std::string kNothing;
}  // namespace

void Subtitles::Say(const std::string& text, float clipSeconds) {
  if (text.empty()) return;
  S().line = text;
  // A 2 s clip keeps its line for 3.5 s; a negative length counts as zero.
  S().left = (clipSeconds > 0.0f ? clipSeconds : 0.0f) + kLinger;
}

void Subtitles::Advance(double realSeconds) {
  if (S().line.empty()) return;
  S().left -= realSeconds;
  if (S().left <= 0.0) S().line.clear();
}

const std::string& Subtitles::current() { return S().enabled ? S().line : kNothing; }

void Subtitles::SetEnabled(bool on) { S().enabled = on; }

bool Subtitles::enabled() { return S().enabled; }

void Subtitles::Clear() {
  S().line.clear();
  S().left = 0.0;
}

}  // namespace mech
