#pragma once
// What is being said, for a player who cannot hear it: the line shown at the foot of the screen
// while a voice clip plays and a moment after. A stored setting turns it off (kSettingKey, 1 by
// default); the painter reads current() every frame.
#include <string>

namespace mech {

class Subtitles {
 public:
  static constexpr const char* kSettingKey = "Subtitles";
  // How long a line stays after its clip ends, so a short line can still be read.
  static constexpr float kLinger = 1.5f;

  static void Say(const std::string& text, float clipSeconds);
  static void Advance(double realSeconds);
  // "" when nothing is being said or subtitles are off.
  static const std::string& current();
  static void SetEnabled(bool on);
  static bool enabled();
  static void Clear();
};

}  // namespace mech
