#pragma once
// A source of sound on an object: its own clip (Play, Pause, Stop, loop) and any number of
// overlapping one-shots. Playback advances on real time, so a sound outlasts slow motion
// unchanged; isPlaying covers the source's own clip only, so fire-and-forget one-shots never
// make a source look busy.
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/mixer_volumes.h"
#include "platform/core/component.h"

namespace mech {

class AudioSystem;

class AudioSource : public Behaviour {
  MECH_COMPONENT(AudioSource, Behaviour)

 public:
  AudioSource();
  explicit AudioSource(AudioClipPtr clip) : AudioSource() { this->clip = std::move(clip); }
  ~AudioSource() override;

  AudioClipPtr clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;    // plays the clip each time the source becomes active
  float spatialBlend = 0.0f;  // 0: flat; 1: panned and attenuated from the audio listener
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  AudioGroup group = AudioGroup::Effects;  // which of the player's volume controls it follows

  void Play();  // from the start; a paused source resumes instead
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  void Stop();  // the clip and every one-shot
  void Pause();
  void UnPause();
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  int oneShotCount() const { return static_cast<int>(oneShots_.size()); }
  float time() const { return static_cast<float>(time_); }
  void SetTime(float seconds);

  void OnEnable() override;
  void OnDisable() override;

  static void Bind(TypeBinder<AudioSource>& b);

 private:
  friend class AudioSystem;
  struct OneShot {
    VoiceId id;
    AudioClipPtr clip;
    float volumeScale;
    double elapsed;
  };
  void Advance(double realSeconds, bool listenerPaused);
  bool busy() const { return playing_ || !oneShots_.empty(); }
  AudioSystem& system();

  bool playing_ = false;
  bool paused_ = false;
  double time_ = 0.0;
  VoiceId voice_ = 0;
  AudioClipPtr playingClip_;
  std::vector<OneShot> oneShots_;
};

}  // namespace mech
