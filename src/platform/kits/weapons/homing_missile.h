#pragma once
// A missile that turns toward its target at a limited rate. Once `endExecution` is set it stops
// steering for good and flies straight on until it hits something or its lifetime runs out.
// The game's steerHook runs first in every frame and may set endExecution or end the flight.
#include <functional>

#include "platform/core/hook_table.h"
#include "platform/kits/weapons/projectile.h"

namespace mech {

class HomingMissile : public Projectile {
  MECH_COMPONENT(HomingMissile, Projectile)

 public:
  HomingMissile() { speed = 35.0f; }

  float turnRate = 180.0f;   // degrees per second
  float homingDelay = 0.0f;  // game seconds of straight flight before it starts to turn
  Vec3 targetOffset{0.0f};   // aimed at the target's position plus this
  bool endExecution = false;

  void Launch(GameObject* owner, GameObject* lockedTarget, const Vec3& direction) override;

  static inline const HookPoint<void(HomingMissile&)> steerHook{"HomingMissile.steerHook"};

  static void Bind(TypeBinder<HomingMissile>& b);

 protected:
  void Steer(float dt) override;

 private:
  float flightTime_ = 0.0f;
};

}  // namespace mech
