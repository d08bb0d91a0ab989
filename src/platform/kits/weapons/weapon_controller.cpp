/*
 * Fires, switches and shows one object's weapons through an index into a shared list. Awake fills
 * an empty list from the launchers below the object. SwitchWeapon goes through SelectWeapon, so
 * the range check and the display update stay in one place.
 */
#include "platform/kits/weapons/weapon_controller.h"

#include "platform/core/binding_json.h"
#include "platform/core/game_object.h"

namespace mech {

void WeaponController::Awake() {
  if (weapons.empty())
    for (auto* l : gameObject().GetComponentsInChildren<WeaponLauncher>(true)) weapons.emplace_back(l);
  ShowCurrent();
}

bool WeaponController::LaunchWeapon(int index) {
  if (index < 0 || index >= weaponCount() || !weapons[index]) return false;
  return weapons[index]->Shoot();
}

int WeaponController::SwitchWeapon() {
  // Returning early for an empty list also keeps the modulo below from dividing by zero. With
  // three weapons, index 2 gives (2 + 1) % 3 = 0.
  if (weapons.empty()) return currentWeapon = 0;
  SelectWeapon((currentWeapon + 1) % weaponCount());
  return currentWeapon;
}

void WeaponController::SelectWeapon(int index) {
  if (index < 0 || index >= weaponCount()) return;
  currentWeapon = index;
  ShowCurrent();
}

WeaponLauncher* WeaponController::current() const {
  return currentWeapon >= 0 && currentWeapon < weaponCount() ? weapons[currentWeapon].get() : nullptr;
}

void WeaponController::ShowCurrent() {
  if (!showOnlyCurrent) return;
  // A launcher on the controller's own object is skipped, since deactivating it would switch off
  // the controller and every weapon below it.
  for (int i = 0; i < weaponCount(); i++)
    if (weapons[i] && &weapons[i]->gameObject() != &gameObject())
      weapons[i]->gameObject().SetActive(i == currentWeapon);
}

void WeaponController::Bind(TypeBinder<WeaponController>& b) {
  b.Field("weapons", &WeaponController::weapons)
      .Field("currentWeapon", &WeaponController::currentWeapon)
      .Field("showOnlyCurrent", &WeaponController::showOnlyCurrent)
      .Op("LaunchWeapon", &WeaponController::LaunchWeapon)
      .Op("LaunchCurrentWeapon", &WeaponController::LaunchCurrentWeapon)
      .Op("SwitchWeapon", &WeaponController::SwitchWeapon)
      .Op("SelectWeapon", &WeaponController::SelectWeapon);
}

}  // namespace mech
