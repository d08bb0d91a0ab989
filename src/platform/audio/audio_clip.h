#pragma once
// A sound: mono samples at 44100 Hz, shared by every source that plays it. Clips are made once and
// kept for the whole run, so they are held at 16 bits, the depth the output plays (half the memory
// of floats, and finer than anything a listener tells apart); they read back as floats in -1..1.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mech {

class AudioClip {
 public:
  static constexpr int kFrequency = 44100;
  // One step of a stored sample, as a float; values beyond -1..1 are kept at the ends.
  static constexpr float kStep = 1.0f / 32767.0f;

  // The samples read back as floats, without a copy.
  class SampleView {
   public:
    class Iterator {
     public:
      explicit Iterator(const int16_t* at) : at_(at) {}
      float operator*() const { return static_cast<float>(*at_) * kStep; }
      Iterator& operator++() {
        ++at_;
        return *this;
      }
      bool operator==(const Iterator& o) const { return at_ == o.at_; }
      bool operator!=(const Iterator& o) const { return at_ != o.at_; }

     private:
      const int16_t* at_;
    };
    explicit SampleView(const std::vector<int16_t>& pcm) : pcm_(pcm) {}
    size_t size() const { return pcm_.size(); }
    bool empty() const { return pcm_.empty(); }
    float operator[](size_t i) const { return static_cast<float>(pcm_[i]) * kStep; }
    float front() const { return (*this)[0]; }
    float back() const { return (*this)[pcm_.size() - 1]; }
    Iterator begin() const { return Iterator(pcm_.data()); }
    Iterator end() const { return Iterator(pcm_.data() + pcm_.size()); }

   private:
    const std::vector<int16_t>& pcm_;
  };

  AudioClip(std::string name, const std::vector<float>& samples);
  static std::shared_ptr<AudioClip> Create(std::string name, const std::vector<float>& samples) {
    return std::make_shared<AudioClip>(std::move(name), samples);
  }

  const std::string& name() const { return name_; }
  float length() const { return static_cast<float>(pcm_.size()) / kFrequency; }
  int frequency() const { return kFrequency; }
  int channels() const { return 1; }
  int sampleCount() const { return static_cast<int>(pcm_.size()); }
  SampleView samples() const { return SampleView(pcm_); }
  const std::vector<int16_t>& pcm() const { return pcm_; }  // the stored 16-bit samples

  // Set on a clip that stands in for speech: the line logged when it starts playing, so that a
  // player without speech synthesis still reads what is said.
  std::string subtitle;
  // The words of a voice line, spoken or not: what the on-screen subtitle shows.
  std::string spokenText;

 private:
  std::string name_;
  std::vector<int16_t> pcm_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace mech
