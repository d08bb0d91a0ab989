#pragma once
// The flight kit's pilot for aircraft nobody steers: it flies forward at `speed`, turns toward its
// target at `turnRate` (climbing or diving toward it, never below `minAltitude`), and fires its
// launcher while the target is within `fireRange` and `fireAngle` of the nose. Without a target it
// flies straight on.
//
// The game may pick the target each frame through its thinkHook (called before the steering).
#include <functional>

#include "platform/core/component.h"
#include "platform/core/hook_table.h"
#include "platform/core/math.h"

namespace mech {

class WeaponLauncher;

class FlightAI : public Behaviour {
  MECH_COMPONENT(FlightAI, Behaviour)

 public:
  Ref<Transform> target;
  Ref<WeaponLauncher> weapon;
  float speed = 24.0f;        // m/s
  float turnRate = 70.0f;     // degrees per second
  float minAltitude = 12.0f;  // world height it will not dive below
  float fireRange = 120.0f;
  float fireAngle = 12.0f;  // degrees

  // Runs first in every frame with this pilot, in the engine the game installed it in.
  static inline const HookPoint<void(FlightAI&)> thinkHook{"FlightAI.thinkHook"};

  void Update() override;
  static void Bind(TypeBinder<FlightAI>& b);
};

}  // namespace mech
