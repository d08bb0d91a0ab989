#pragma once
// The weapons of one vehicle or form, one of them current: launch it, or move on to the next
// (wrapping after the last). Without a list of its own it takes every launcher below its object.
#include <vector>

#include "platform/core/component.h"
#include "platform/kits/weapons/weapon_launcher.h"

namespace mech {

class WeaponController : public Behaviour {
  MECH_COMPONENT(WeaponController, Behaviour)

 public:
  WeaponController() { SetThinks(false); }

  std::vector<Ref<WeaponLauncher>> weapons;
  int currentWeapon = 0;
  // Only the current launcher's object is active (each weapon shows its own model and display).
  bool showOnlyCurrent = false;

  bool LaunchWeapon(int index);
  bool LaunchCurrentWeapon() { return LaunchWeapon(currentWeapon); }
  // Next weapon, wrapping after the last. Returns the new index.
  int SwitchWeapon();
  void SelectWeapon(int index);
  WeaponLauncher* current() const;
  int weaponCount() const { return static_cast<int>(weapons.size()); }

  void Awake() override;

  static void Bind(TypeBinder<WeaponController>& b);

 private:
  void ShowCurrent();
};

}  // namespace mech
