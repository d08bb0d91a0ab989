#pragma once
// How the enemy kit's blows reach the player. The player's forms carry this bridge; an enemy that
// lands a hit calls Damage on the bridge it finds on its target (or the target's parents). The
// game installs playerDamageHook to route the damage into its own health rules; without it the
// bridge hurts a HealthPool on the player, or sends "ApplyDamage" with a damage record.
#include <functional>

#include "platform/core/component.h"
#include "platform/core/hook_table.h"

namespace mech {

class PlayerDamageBridge : public Behaviour {
  MECH_COMPONENT(PlayerDamageBridge, Behaviour)

 public:
  PlayerDamageBridge() { SetThinks(false); }

  void Damage(float amount, GameObject* attacker);

  float damageTaken = 0.0f;  // everything that came through, for diagnostics
  int hitsTaken = 0;

  static inline const HookPoint<void(PlayerDamageBridge&, float amount, GameObject* attacker)> playerDamageHook{
      "PlayerDamageBridge.playerDamageHook"};

  static void Bind(TypeBinder<PlayerDamageBridge>& b);
};

}  // namespace mech
