#pragma once
// Spoken lines. A line is synthesised once by the espeak-ng library (or, in a build without it,
// the espeak-ng program) into memory, kept as a WAV in a cache folder and loaded from there
// afterwards; without speech the line is a short tone that logs "[voice] <text>" whenever it
// starts playing. Either way the clip carries its words for the on-screen subtitle.
#include <string>

#include "platform/audio/audio_clip.h"

namespace mech {

class VoiceLines {
 public:
  static AudioClipPtr Get(const std::string& text);

  // The speech source: the linked library ("libespeak-ng") or else the program found on PATH at
  // first use, unless set here to a program; "" means none.
  static void SetSynthesizer(std::string executable);
  static const std::string& synthesizer();
  // Back to looking for the library or the program at next use.
  static void ResetSynthesizer();
  // Default: $XDG_CACHE_HOME/mechshift/voice, else ~/.cache/mechshift/voice.
  static void SetCacheDir(std::string dir);
  static const std::string& cacheDir();
  // Drops the clips held in memory (the files stay).
  static void ClearMemory();

  // The file a line is cached in.
  static std::string CachePath(const std::string& text);
};

}  // namespace mech
