/*
 * Drives a civilian from events and contacts: enabling it subscribes four handlers, the alert
 * starts a looping scream sequence, and a bullet starts the death. The audio source's mute flag is
 * what the parts share. It is set on enable, lifted by the scream sequence once the level has
 * started, and switched by the pause, resume and level-end handlers. Those handlers change only
 * the flag and leave the scream loop running.
 */
#include "world/character_anim_script.h"

#include "foundation/event_manager.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/level_targets.h"
#include "platform/anim/animator.h"
#include "platform/core/binding_json.h"
#include "platform/kits/spline/spline_follower.h"
#include "platform/physics/collider.h"

namespace mech {

void CharacterAnimScript::Bind(TypeBinder<CharacterAnimScript>& b) {
  b.Field("characterAudioSource", &CharacterAnimScript::characterAudioSource)
      .Field("animComponent", &CharacterAnimScript::animComponent)
      .Op("Alert", &CharacterAnimScript::Alert)
      .Op("OnLevelEnd", &CharacterAnimScript::OnLevelEnd)
      .Op("OnGamePause", &CharacterAnimScript::OnGamePause)
      .Op("OnGameResume", &CharacterAnimScript::OnGameResume);
  b.ReadOnly("screamsPlayed", [](CharacterAnimScript& c) { return c.screamsPlayed(); });
  b.ReadOnly("hits", [](CharacterAnimScript& c) { return c.hits(); });
  b.ReadOnly("muted", [](CharacterAnimScript& c) { return c.characterAudioSource && c.characterAudioSource->mute; });
}

void CharacterAnimScript::OnEnable() {
  characterAudioSource = Ref<AudioSource>(GetComponent<AudioSource>());
  animComponent = Ref<Animator>(GetComponent<Animator>());
  if (characterAudioSource) characterAudioSource->mute = true;
  EventManager::onCivilianAlert.Subscribe(EventHandler::Of(this, &CharacterAnimScript::Alert));
  EventManager::onGameEnd.Subscribe(EventHandler::Of(this, &CharacterAnimScript::OnLevelEnd));
  EventManager::onGamePause.Subscribe(EventHandler::Of(this, &CharacterAnimScript::OnGamePause));
  EventManager::onGameResume.Subscribe(EventHandler::Of(this, &CharacterAnimScript::OnGameResume));
}

void CharacterAnimScript::OnDisable() {
  // Each handler is built from the same object and method as in OnEnable, which is what matches it
  // to its subscription.
  EventManager::onCivilianAlert.Unsubscribe(EventHandler::Of(this, &CharacterAnimScript::Alert));
  EventManager::onGameEnd.Unsubscribe(EventHandler::Of(this, &CharacterAnimScript::OnLevelEnd));
  EventManager::onGamePause.Unsubscribe(EventHandler::Of(this, &CharacterAnimScript::OnGamePause));
  EventManager::onGameResume.Unsubscribe(EventHandler::Of(this, &CharacterAnimScript::OnGameResume));
}

void CharacterAnimScript::Alert() {
  if (animComponent) animComponent->SetTrigger("Alert");
  StartSequence(ScreamsManager());
}

Sequence CharacterAnimScript::ScreamsManager() {
  // The alert may come before the level has started, so the sequence waits here; a missing
  // controller counts as not started.
  co_await WaitUntil{[] {
    GameplayController* gc = GameplayController::Instance();
    return gc && gc->phase.started();
  }};
  if (characterAudioSource) characterAudioSource->mute = false;
  // This check comes after the unmute, so a civilian without scream clips can still be heard
  // dying.
  if (screams.empty()) co_return;
  for (;;) {
    // The integer range leaves out its upper end, so size() yields indices from 0 to size() - 1.
    const AudioClipPtr& clip = screams[static_cast<size_t>(Random::Range(0, static_cast<int>(screams.size())))];
    float length = 0.0f;
    if (clip && characterAudioSource) {
      characterAudioSource->PlayOneShot(clip);
      screamsPlayed_++;
      length = clip->length();
    }
    // The wait begins as the clip does, so its length is added to a quiet gap of 3 to 6 s: a 2 s
    // clip and a draw of 4 give 6 s between screams. A null clip counts as length 0, and the loop
    // still waits at least 3 s.
    co_await WaitRealSeconds{length + static_cast<float>(Random::Range(3, 7))};
  }
}

void CharacterAnimScript::OnTriggerEnter(Collider& other) { HitBy(other.gameObject()); }

void CharacterAnimScript::HitBy(GameObject& other) {
  if (!other.CompareTag("Bullet")) return;
  hits_++;
  // Without this the body would go on along its spline while the death animation plays.
  if (auto* follower = GetComponent<SplineFollower>()) follower->Stop();
  if (animComponent) animComponent->SetTrigger("Death");
  if (GameplayController* gc = GameplayController::Instance()) gc->Part<LevelTargets>().AddCoins(kCoins, false);
  if (characterAudioSource) characterAudioSource->Play();
  other.SetActive(false);
  StartSequence(DestroyChar());
}

Sequence CharacterAnimScript::DestroyChar() {
  // Leaves the death animation 2.5 s of game time before the object goes.
  co_await WaitSeconds{kRemoveAfter};
  gameObject().engine().Destroy(&gameObject());
}

void CharacterAnimScript::OnLevelEnd() {
  if (characterAudioSource) characterAudioSource->mute = true;
}
void CharacterAnimScript::OnGamePause() {
  if (characterAudioSource) characterAudioSource->mute = true;
}
void CharacterAnimScript::OnGameResume() {
  if (characterAudioSource) characterAudioSource->mute = false;
}

}  // namespace mech
