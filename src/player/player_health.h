#pragma once
// The form's damage receiver: bullets and the enemies' melee reach the player through it.
#include "platform/core/runtime.h"
#include "platform/kits/weapons/damage_record.h"

namespace mech {

class PlayerHealth : public Behaviour {
  MECH_COMPONENT(PlayerHealth, Behaviour)

 public:
  static inline Ref<PlayerHealth> PH;  // the receiver that became active last
  int HP = 1000;
  bool regenerateHealth = false;
  float maxRegenHealth = 150.0f;

  void OnEnable() override { PH = Ref<PlayerHealth>(this); }
  void Update() override;
  void ApplyDamage(int damage);
  void ApplyDamageRecord(DamageRecord record);

  static void Bind(TypeBinder<PlayerHealth>& b);
};

}  // namespace mech
