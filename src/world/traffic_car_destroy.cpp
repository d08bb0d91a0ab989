/*
 * A collision ends in HitBy, which filters by tag, spawns the optional wreck, schedules the coins
 * and removes the car. Switching the car off at once is what keeps a second contact from paying
 * again, because its destruction follows only a second later.
 */
#include "world/traffic_car_destroy.h"

#include "gameplay/gameplay_controller.h"
#include "gameplay/level_targets.h"
#include "platform/core/binding_json.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/tween/tween.h"

namespace mech {

void TrafficCarDestroy::Bind(TypeBinder<TrafficCarDestroy>& b) { b.Op("AddCoins", &TrafficCarDestroy::AddCoins); }

void TrafficCarDestroy::AddCoins() {
  Tween::DelayedCall(kCoinDelay, [] {
    // The controller is looked up when the delay ends, not when the car is hit; if none exists by
    // then, nothing is paid.
    if (GameplayController* gc = GameplayController::Instance()) gc->Part<LevelTargets>().AddCoins(kCoins, false);
  });
}

void TrafficCarDestroy::OnCollisionEnter(const Collision& collision) {
  if (!collision.collider) return;
  HitBy(collision.collider->gameObject(), collision.collider->gameObject().name());
}

void TrafficCarDestroy::HitBy(GameObject& other, const std::string& colliderName) {
  if (!gameObject().activeInHierarchy()) return;  // already wrecked this step
  Log::Info(colliderName);
  if (!other.CompareTag("Bullet") && !other.CompareTag("Player")) return;
  Engine& engine = gameObject().engine();
  if (death_anim) {
    GameObject& wreck = engine.Instantiate(death_anim, transform().position(), transform().rotation());
    engine.Destroy(&wreck, 3.0f);
  }
  AddCoins();
  gameObject().SetActive(false);
  engine.Destroy(&gameObject(), 1.0f);
}

}  // namespace mech
