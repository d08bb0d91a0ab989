#pragma once
// The game's sounds by name, synthesised on first use and shared afterwards.
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace mech {

class ClipLibrary {
 public:
  // Names: "shot", "shot_2", "machine_gun", "explosion", "explosion_2", "missile", "horn", "horn_2",
  // "horn_3", "scream", "scream_2", "scream_3", "death_cry", "click", "whoosh", "engine_loop", "typing",
  // "coin", "jump", "slam", "heal", "alarm", "music". Unknown names log an error and give null.
  static AudioClipPtr Get(const std::string& name);
  static bool Has(const std::string& name);
  static std::vector<std::string> Names();
  // A spoken line (see VoiceLines).
  static AudioClipPtr Voice(const std::string& text);
  // Starts making every clip on a thread of its own, so that a start's scene building (on another
  // core) finds most of them made; Get waits for one still being made. A later call starts another
  // pass over what is not made yet. The thread never holds up the process's exit.
  static void WarmUpInBackground();
  // Forgets every clip made (clips in use stay alive with their users); tests.
  static void ClearCache();
};

}  // namespace mech
