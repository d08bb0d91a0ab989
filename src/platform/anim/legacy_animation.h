#pragma once
// The legacy clip player: clips held by name, played one at a time (or cross-faded), each with its
// own playback speed. Runs on game time through the AnimationSystem, like the Animator.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/clip_mixer.h"
#include "platform/core/component.h"

namespace mech {

struct AnimationState {
  AnimationClipPtr clip;
  std::string name;
  float speed = 1.0f;
  double time = 0.0;  // seconds into the clip, unwrapped for loops
  float weight = 0.0f;
  bool enabled = false;
  float length() const { return clip ? clip->length() : 0.0f; }
  float normalizedTime() const { return length() > 0.0f ? static_cast<float>(time / length()) : 0.0f; }
};

class Animation : public Behaviour {
  MECH_COMPONENT(Animation, Behaviour)

 public:
  Animation();
  ~Animation() override;

  AnimationClipPtr clip;          // the default clip
  bool playAutomatically = true;  // play the default clip whenever the object becomes active

  void AddClip(AnimationClipPtr clip, const std::string& name = {});
  void RemoveClip(const std::string& name);
  AnimationClipPtr GetClip(const std::string& name) const;
  int GetClipCount() const { return static_cast<int>(states_.size()); }
  // The per-clip playback state (speed, time); null when no clip has that name.
  AnimationState* State(const std::string& name);
  AnimationState* operator[](const std::string& name) { return State(name); }
  void SetSpeed(const std::string& name, float speed);

  // Plays a clip and stops the others: from its beginning, or on from where it is when it is
  // already playing. False when there is no such clip.
  bool Play(const std::string& name);
  bool Play();  // the default clip
  void CrossFade(const std::string& name, float fadeSeconds = 0.3f);
  void Stop();
  void Stop(const std::string& name);
  void Rewind(const std::string& name);
  bool IsPlaying(const std::string& name) const;
  bool isPlaying() const;

  void Evaluate(float seconds);

  void OnEnable() override;
  void OnDisable() override;

  static void Bind(TypeBinder<Animation>& b);

 private:
  void PlayByName(std::string name) { Play(name); }
  ClipMixer& Mixer();

  std::vector<std::unique_ptr<AnimationState>> states_;
  std::string fadingTo_;
  float fadeDuration_ = 0.0f;
  float fadeElapsed_ = 0.0f;
  std::unique_ptr<ClipMixer> mixer_;
};

}  // namespace mech
