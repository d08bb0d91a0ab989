/*
 * Converts float samples to the 16-bit form a clip stores.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace mech {

AudioClip::AudioClip(std::string name, const std::vector<float>& samples) : name_(std::move(name)) {
  pcm_.resize(samples.size());
  for (size_t i = 0; i < samples.size(); i++) {
    // Clamping would let NaN through, so it becomes silence first. A sample of 0.5 is stored as
    // 16384.
    const float v = std::isnan(samples[i]) ? 0.0f : std::clamp(samples[i], -1.0f, 1.0f);
    pcm_[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
  }
}

}  // namespace mech
