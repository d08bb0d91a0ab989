/*
 * Turns trigger contacts into rewards or kills. A coin or health pickup reacts to a player form,
 * latches so that it pays once, hands its amount to the gameplay controller's parts and destroys
 * its object a second later. The kill box runs as a timed sequence that adds and removes a
 * collider, while the contact callback decides who dies. The factory methods and the timed
 * self-destruct stand apart from these and share no state with them.
 */
#include "world/pickups.h"

#include "gameplay/gameplay_controller.h"
#include "gameplay/level_targets.h"
#include "gameplay/player_vitals.h"
#include "platform/core/binding_json.h"
#include "platform/input/touch_controls.h"
#include "platform/kits/minimap/minimap.h"
#include "platform/kits/minimap/minimap_marker.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "platform/tween/tween.h"
#include "player/player_controller.h"
#include "world/patrol.h"

namespace mech {

// Searches upward from the collider, so a collider on a child part of the player counts as the
// player.
static bool IsPlayerForm(Collider& c) { return c.gameObject().GetComponentInParent<PlayerController>() != nullptr; }

// ---------------------------------------------------------------- factory

void PickupManager::Spawn(const Transform& point) {
  // A random element can be drawn just from a list that has one; with no prefabs configured,
  // nothing is dropped.
  if (pickups.empty()) return;
  gameObject().engine().Instantiate(Random::Element(pickups), point.position(), Identity());
}

void PickupManager::SpawnRandomPickups(const Transform& point) {
  if (randomPickups.empty()) return;
  gameObject().engine().Instantiate(Random::Element(randomPickups), point.position(), Identity());
}

// ---------------------------------------------------------------- coins and checkpoints

void AddCoins::Bind(TypeBinder<AddCoins>& b) {
  b.Field("isTarget", &AddCoins::isTarget).Field("addAmount", &AddCoins::addAmount);
  b.ReadOnly("collected", [](AddCoins& a) { return a.collected(); });
}

void AddCoins::OnEnable() {
  pickupSound_ = Ref<AudioSource>(GetComponent<AudioSource>());
  // Hidden here so that the first touch has something to switch on.
  if (party) party->SetActive(false);
}

void AddCoins::OnTriggerEnter(Collider& other) {
  if (once_) return;
  if (party) {
    // Any touch sets off the celebration, also one that does not collect.
    party->SetActive(true);
    if (auto* ps = party->GetComponentInChildren<ParticleSystem>()) ps->Play();
  }
  if (!IsPlayerForm(other)) return;
  // Latched before the reward: the object lives on for another second, in which a second collider
  // of the same player form could enter and be paid again.
  once_ = true;
  // Without a controller the pickup is still used up, but nothing is credited.
  if (GameplayController* gc = GameplayController::Instance()) gc->Part<LevelTargets>().AddCoins(addAmount, isTarget);
  if (pickupSound_) pickupSound_->Play();
  if (auto* marker = gameObject().GetComponentInChildren<MinimapMarker>(true)) marker->Hide();
  Log::Info("Pickup: coins +" + std::to_string(addAmount) + (isTarget ? " (checkpoint)" : ""));
  Ref<GameObject> self(&gameObject());
  Tween::DelayedCall(
      1.0f,
      [self] {
        // The object may have been destroyed by other means during the second of delay, so the
        // reference is tested before use.
        if (!self) return;
        for (Transform* child : self->transform().children()) child->gameObject().SetActive(false);
        self->engine().Destroy(self.get());
      },
      true, this);
}

// ---------------------------------------------------------------- health

void AddHealth::Bind(TypeBinder<AddHealth>& b) {
  b.Field("addAmount", &AddHealth::addAmount);
  b.ReadOnly("collected", [](AddHealth& a) { return a.collected(); });
}

void AddHealth::OnEnable() { pickupSound_ = Ref<AudioSource>(GetComponent<AudioSource>()); }

void AddHealth::OnTriggerEnter(Collider& other) {
  if (once_ || !IsPlayerForm(other)) return;
  once_ = true;
  if (GameplayController* gc = GameplayController::Instance()) gc->Part<PlayerVitals>().AddHealth(addAmount);
  if (pickupSound_) pickupSound_->Play();
  Log::Info("Pickup: health +" + std::to_string(addAmount));
  // The children vanish at once, unlike those of a coin. The object itself stays for the second
  // because it carries the audio source that is playing.
  for (Transform* child : transform().children()) child->gameObject().SetActive(false);
  Ref<GameObject> self(&gameObject());
  Tween::DelayedCall(
      1.0f,
      [self] {
        if (self) self->engine().Destroy(self.get());
      },
      true, this);
}

// ---------------------------------------------------------------- slam kill box

void AddCollider::Bind(TypeBinder<AddCollider>& b) {
  b.Field("Size", &AddCollider::Size)
      .Field("Center", &AddCollider::Center)
      .Op("AddBoxCollider", &AddCollider::AddBoxCollider);
}

// The press is read every frame: a key's went-down flag lasts one frame, and a frame without a
// physics step would otherwise lose it.
void AddCollider::Update() {
  // stop_ ignores further presses until the running sequence ends, 0.7 + 2 = 2.7 s after the
  // accepted one.
  if (TouchControls::GetKeyDown("Space") && !stop_) {
    stop_ = true;
    StartSequence(KillBox());
  }
}

// Starts the sequence without consulting stop_, so a direct call is not held back by an earlier
// jump.
void AddCollider::AddBoxCollider() { StartSequence(KillBox()); }

Sequence AddCollider::KillBox() {
  co_await WaitSeconds{0.7f};
  BoxCollider& box = gameObject().AddComponent<BoxCollider>(Size, Center, true);
  // Held as a reference because the box may be gone by the time the 2 s wait ends.
  Ref<BoxCollider> boxRef(&box);
  co_await WaitSeconds{2.0f};
  if (boxRef) gameObject().engine().Destroy(boxRef.get());
  stop_ = false;
}

// Checked for as long as contact lasts, so a soldier already inside can still die if bossEnemyDead
// turns true while the box is out. once_ is not reset here: after one kill, later jumps still add
// boxes, but they kill nobody.
void AddCollider::OnTriggerStay(Collider& other) {
  if (once_ || !other.CompareTag("Enemy")) return;
  GameplayController* gc = GameplayController::Instance();
  if (!gc || !gc->Part<LevelTargets>().bossEnemyDead) return;
  Patrol* soldier = other.gameObject().GetComponentInParent<Patrol>();
  if (!soldier) return;
  once_ = true;
  Log::Info("STAY DEATH");
  soldier->Death();
  // Death does not report the kill itself, so it is done here, and afterwards because Death
  // compares against the count before this kill. The position passed is that of the kill box's
  // owner.
  gc->Part<LevelTargets>().OnEnemyDeath(&soldier->gameObject(), transform().position());
}

// ---------------------------------------------------------------- timed self-destruct

void TimedDestroy::OnEnable() {
  Ref<Transform> t(&transform());
  // Copied now, so changing endScale after enabling does not affect this shrink.
  Vec3 end = endScale;
  Tween::DelayedCall(
      std::max(0.0f, timeToDestroy - 1.0f),
      [t, end] {
        if (t) Tween::Scale(*t, end, 1.0f);
      },
      true, this);
  gameObject().engine().Destroy(&gameObject(), timeToDestroy);
}

}  // namespace mech
