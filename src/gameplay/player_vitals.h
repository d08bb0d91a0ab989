#pragma once
// The player's one health value for the level, shared by every form: damage, healing, the
// endless levels' regeneration, and the death of the form in play.
#include "gameplay/gameplay_concern.h"

namespace mech {

class PlayerVitals : public GameplayConcern {
  MECH_COMPONENT(PlayerVitals, GameplayConcern)

 public:
  int currentHealth = 1000;
  int maxHealth = 1000;
  bool regenerateHealth = false;
  float maxRegenHealth = 100.0f;
  float healthRegenDelay = 5.0f;
  float healthRegenRate = 25.0f;

  // Pushes the value into the form in play's own health holders.
  void SetHealth();
  void TakeDamage(int damage);
  void AddHealth(int addAmount);
  void OnPlayerDeath();

  void Update() override;
  static void Expose(ConcernBinder<PlayerVitals>& b);

 private:
  void RegenerateHealth();
  void ShowHealth();
};

}  // namespace mech
