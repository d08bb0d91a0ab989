#pragma once
// The player's weapons from the HUD and the desktop keys: the missile button with its cool-down,
// the held gun, the jump's ground slam and the screen shake of a hit.
#include "gameplay/gameplay_concern.h"

namespace mech {

class FireControl : public GameplayConcern {
  MECH_COMPONENT(FireControl, GameplayConcern)

 public:
  bool isBulletFire = false;  // the gun held

  // The missile buttons pass an index, the gun button a held flag.
  void Fire(int index);
  void Fire(bool isFire);
  void Slam();
  void ShakeScreen();

  void Update() override;
  static void Expose(ConcernBinder<FireControl>& b);

 private:
  Sequence MissileButtonManager();
  Sequence Firing();
  void HeldSecondaryFire();
  void ReadFireInput();
  void HandleJump();
  void SetRobotCamera(const char* state);
  SequenceHandle cameraSwitchRoutine_;  // the held gun's camera swing, restarted by each shot
};

}  // namespace mech
