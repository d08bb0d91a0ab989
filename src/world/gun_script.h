#pragma once
// A soldier's rifle. Its bullets are the particles of the muzzle-flash system, so a shot is a
// flash played toward the player; what the particles hit is OnParticleBulletCollision's business.
// Shots come in bursts of 4 or 5 at FireRate, each burst followed by a pause as long as the
// reload clip.
#include "platform/anim/animation_clip.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/runtime.h"

namespace mech {

class Animator;
class AudioSource;
class ParticleSystem;

class GunScript : public Behaviour {
  MECH_COMPONENT(GunScript, Behaviour)

 public:
  Ref<ParticleSystem> MuzzleFlash;
  float FireRate = 15.0f;  // shots per second within a burst
  AudioClipPtr FireSound;
  AnimationClipPtr reloadAnimationClip;  // its length is the pause between bursts

  // Called by a ranged soldier on every physics step while it attacks.
  void Shoot();

  int fireCount() const { return fireCount_; }
  int continuousFireCount() const { return continuousFireCount_; }
  float nextTimeToFire() const { return NextTimeToFire_; }
  float reloadSeconds() const;

  void Start() override;
  static void Bind(TypeBinder<GunScript>& b);

 private:
  float NextTimeToFire_ = 0.0f;
  Ref<AudioSource> GunPlay_;
  int fireCount_ = 0;
  int continuousFireCount_ = 4;
  Ref<Animator> animator_;
};

}  // namespace mech
