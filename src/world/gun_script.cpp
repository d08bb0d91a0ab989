/*
 * Turns frequent Shoot calls into timed bursts, with NextTimeToFire_ deciding which calls become
 * shots. Start prepares the sound source, the animator and a burst length that then stays fixed
 * for this gun. Each shot advances fireCount_, whose remainder by the burst length selects either
 * the short gap or the reload pause.
 */
#include "world/gun_script.h"

#include "foundation/event_manager.h"
#include "gameplay/form_transformation.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/player_vitals.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/binding_json.h"
#include "platform/render/particle_system.h"
#include "platform/tween/tween.h"
#include "player/player_controller.h"

namespace mech {

void GunScript::Bind(TypeBinder<GunScript>& b) {
  b.Field("MuzzleFlash", &GunScript::MuzzleFlash)
      .Field("FireRate", &GunScript::FireRate)
      .ReadOnly("fireCount", [](GunScript& g) { return g.fireCount_; })
      .ReadOnly("continuousFireCount", [](GunScript& g) { return g.continuousFireCount_; })
      .ReadOnly("NextTimeToFire", [](GunScript& g) { return g.NextTimeToFire_; })
      .Op("Shoot", &GunScript::Shoot);
}

void GunScript::Start() {
  // The gun's own source, so that the soldier's scream and the shots never cut each other off.
  AudioSource* source = GetComponent<AudioSource>();
  if (!source) source = &gameObject().AddComponent<AudioSource>();
  source->clip = FireSound;
  source->playOnAwake = false;
  GunPlay_ = Ref<AudioSource>(source);
  fireCount_ = 0;
  continuousFireCount_ = Random::Range(4, 6);
  animator_ = Ref<Animator>(gameObject().GetComponentInParent<Animator>());
}

float GunScript::reloadSeconds() const { return reloadAnimationClip ? reloadAnimationClip->length() : 1.5f; }

void GunScript::Shoot() {
  GameplayController* gc = GameplayController::Instance();
  // While the player is changing form or has no health left, there is neither a shot nor an alarm.
  if (!gc || gc->Part<FormTransformation>().isTransforming || gc->Part<PlayerVitals>().currentHealth <= 0) return;
  if (!gc->isCivilianAlert) {
    // The first shot of any soldier in a level alarms every civilian.
    gc->isCivilianAlert = true;
    EventManager::DoFireCivilianAlertEvent();
  }
  const float now = Time::time();
  if (!(now > NextTimeToFire_)) return;
  fireCount_++;
  if (animator_) animator_->SetBool("Reload", false);
  // With a burst length of 4, shots 4, 8 and 12 each end a burst and are followed by the reload
  // pause, 1.5 s when no clip is set.
  if (fireCount_ % continuousFireCount_ == 0) {
    NextTimeToFire_ = now + reloadSeconds();
    // The call runs half a second later, so it holds its own reference and checks it again then.
    Ref<Animator> anim = animator_;
    Tween::DelayedCall(
        0.5f,
        [anim] {
          if (anim) anim->SetBool("Reload", true);
        },
        true, this);
  } else {
    // At the default rate of 15 the gap is about 0.067 s.
    NextTimeToFire_ = now + 1.0f / FireRate;
  }
  if (GunPlay_) {
    GunPlay_->pitch = Random::Range(0.75f, 2.25f);
    GunPlay_->Play();
  }
  if (MuzzleFlash) {
    // The bullets are this system's particles, so turning it aims the shot, here 1.5 units above
    // the player's position.
    if (PlayerController* pc = gc->currentPlayerController.get())
      MuzzleFlash->transform().LookAt(pc->transform().position() + Vec3(0.0f, 1.5f, 0.0f));
    MuzzleFlash->Play();
  }
}

}  // namespace mech
