#pragma once
// The wreck of a traffic car: a bullet or the player running into it destroys the car, leaves
// the wreck effect for a while and pays for the car a moment later.
#include "platform/core/runtime.h"

namespace mech {

class TrafficCarDestroy : public Behaviour {
  MECH_COMPONENT(TrafficCarDestroy, Behaviour)

 public:
  TrafficCarDestroy() { SetThinks(false); }

  Prefab death_anim;  // optional wreck effect

  static constexpr int kCoins = 10;
  static constexpr float kCoinDelay = 1.5f;  // real seconds

  // The car's coin reward, on real time so that it pays even while the game is frozen; the call
  // belongs to no object, so it still pays after the car is gone.
  void AddCoins();
  // A solid contact with `other`; the wreck when it is a bullet or the player.
  void HitBy(GameObject& other, const std::string& colliderName);

  void OnCollisionEnter(const Collision& collision) override;
  static void Bind(TypeBinder<TrafficCarDestroy>& b);
};

}  // namespace mech
