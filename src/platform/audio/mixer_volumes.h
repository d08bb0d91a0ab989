#pragma once
// The player's two volume controls, applied by the audio system to every voice of a source in that
// group on top of its own volume. One set for the process, like the sound device itself.
#include "platform/core/binding.h"

namespace mech {

enum class AudioGroup { Effects, Music };

struct MixerVolumes {
  float music = 1.0f;    // 0..1
  float effects = 1.0f;  // 0..1: everything that is not music, voice lines included

  float Of(AudioGroup group) const { return group == AudioGroup::Music ? music : effects; }
  static MixerVolumes& Current();
};

}  // namespace mech

MECH_ENUM_NAMES(mech::AudioGroup, "Effects", "Music")
