#pragma once
// Spoken lines. With espeak-ng on the machine a line is synthesised once into a WAV in a cache
// folder and loaded from there afterwards; without it the line is a short tone that logs
// "[voice] <text>" whenever it starts playing, so the words still reach the player.
#include <string>

#include "platform/audio/audio_clip.h"

namespace mech {

class VoiceLines {
 public:
  static AudioClipPtr Get(const std::string& text);

  // The speech program: found on PATH at first use unless set here; "" means none.
  static void SetSynthesizer(std::string executable);
  static const std::string& synthesizer();
  // Default: $XDG_CACHE_HOME/mechshift/voice, else ~/.cache/mechshift/voice.
  static void SetCacheDir(std::string dir);
  static const std::string& cacheDir();
  // Drops the clips held in memory (the files stay).
  static void ClearMemory();

  // The file a line is cached in.
  static std::string CachePath(const std::string& text);
};

}  // namespace mech
