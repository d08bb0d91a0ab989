#pragma once
// Advances every playing source once a frame on real time and mirrors the playback state to the
// attached output, if any. The state never depends on the output, so a run with a sound device
// and a headless one read the same at every frame.
#include <memory>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"

namespace mech {

class AudioSource;
class AudioListener;

class AudioSystem : public EngineSystem {
 public:
  static constexpr int kHookOrder = -100;  // early in the input phase: before gameplay reads isPlaying

  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;

  // Voices already playing start on the new output where they are.
  void SetOutput(std::unique_ptr<AudioOutput> output);
  AudioOutput* output() const { return output_.get(); }

  float listenerVolume = 1.0f;
  bool listenerPaused = false;
  AudioListener* listener() const;
  int playingSourceCount() const;

  void Step();

 private:
  friend class AudioSource;
  friend class AudioListener;
  VoiceId NewVoice() { return nextVoice_++; }
  void StartVoice(AudioSource& s, VoiceId id, const AudioClipPtr& clip, double from, bool loop, float volumeScale);
  void StopVoice(VoiceId id);
  void Track(AudioSource* s);
  VoiceMix MixFor(const AudioSource& s, float volumeScale) const;
  void AddListener(AudioListener* l);
  void RemoveListener(AudioListener* l);

  Engine& engine_;
  int hook_;
  std::unique_ptr<AudioOutput> output_;
  std::vector<Ref<AudioSource>> active_;
  std::vector<Ref<AudioListener>> listeners_;
  VoiceId nextVoice_ = 1;
};

}  // namespace mech
