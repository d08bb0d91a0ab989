#pragma once
// One civilian: strolls its path, turns alarmed and screams once shooting has started in the
// level (and the level has started), falls silent with the pause and the level's end, and dies
// for coins when a bullet hits it.
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"

namespace mech {

class Animator;

class CharacterAnimScript : public Behaviour {
  MECH_COMPONENT(CharacterAnimScript, Behaviour)

 public:
  Ref<AudioSource> characterAudioSource;  // screams (one-shot) and the death sound (its own clip)
  Ref<Animator> animComponent;            // triggers "Alert" and "Death"
  std::vector<AudioClipPtr> screams;

  static constexpr int kCoins = 10;
  static constexpr float kRemoveAfter = 2.5f;  // game seconds

  void Alert();
  void OnLevelEnd();
  void OnGamePause();
  void OnGameResume();
  // A trigger contact with `other`; the death when it is a bullet.
  void HitBy(GameObject& other);
  int screamsPlayed() const { return screamsPlayed_; }
  int hits() const { return hits_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(Collider& other) override;
  static void Bind(TypeBinder<CharacterAnimScript>& b);

 private:
  Sequence ScreamsManager();
  Sequence DestroyChar();
  int screamsPlayed_ = 0;
  int hits_ = 0;
};

}  // namespace mech
