#pragma once
// A sound: mono float samples at 44100 Hz, shared by every source that plays it.
#include <memory>
#include <string>
#include <vector>

namespace mech {

class AudioClip {
 public:
  static constexpr int kFrequency = 44100;

  AudioClip(std::string name, std::vector<float> samples) : name_(std::move(name)), samples_(std::move(samples)) {}
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples));
  }

  const std::string& name() const { return name_; }
  float length() const { return static_cast<float>(samples_.size()) / kFrequency; }
  int frequency() const { return kFrequency; }
  int channels() const { return 1; }
  int sampleCount() const { return static_cast<int>(samples_.size()); }
  const std::vector<float>& samples() const { return samples_; }

  // Set on a clip that stands in for speech: the line logged when it starts playing, so that a
  // player without speech synthesis still reads what is said.
  std::string subtitle;
  // The words of a voice line, spoken or not: what the on-screen subtitle shows.
  std::string spokenText;

 private:
  std::string name_;
  std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace mech
