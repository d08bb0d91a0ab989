#pragma once
// A lock-on weapon. Every frame it looks, within lockRange and within lockAngle of where it aims,
// for the nearest-to-centre object carrying one of targetTags; a candidate held in view for
// lockTime becomes the locked `target`. Shoot() fires one projectile when the fire rate and the
// ammunition allow, toward the locked target or along the aiming ray.
//
// It aims with a camera: its own `camera` when it has one, else the one the game's cameraHook
// names (the current form's camera), else the main camera; `aimFromCamera` off aims along the
// muzzle instead (vehicle turrets). With `lockOn` off the launcher never picks targets itself and
// keeps whatever `target` the game sets.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/hook_table.h"
#include "platform/core/math.h"
#include "platform/core/prefab.h"

namespace mech {

class Camera;

class WeaponLauncher : public Behaviour {
  MECH_COMPONENT(WeaponLauncher, Behaviour)

 public:
  // Firing.
  Prefab projectile;
  Ref<Transform> muzzle;  // where shots leave; the launcher's own transform when unset
  float fireRate = 4.0f;  // shots per second of game time
  int32_t ammo = 30;
  bool infiniteAmmo = true;
  bool usePool = true;         // reuse finished projectiles (of a named template) rather than building new ones
  float spread = 0.0f;         // degrees of random deviation per shot
  float aimDistance = 500.0f;  // how far the aiming ray looks for a point to shoot at
  Vec3 targetAimOffset{0.0f};  // shots at a locked target aim at its position plus this
  Ref<GameObject> owner;       // who the shots belong to; the launcher's root object when unset

  // Lock-on.
  bool lockOn = true;
  std::vector<std::string> targetTags{"Enemy"};
  float lockRange = 150.0f;
  float lockAngle = 25.0f;  // half-angle of the lock cone, degrees
  float lockTime = 0.5f;    // game seconds a candidate must stay in the cone
  Ref<GameObject> target;   // the locked target, or none

  // Aiming.
  bool aimFromCamera = true;
  Ref<Camera> camera;         // the launcher's own camera, if it has one
  Ref<Camera> currentCamera;  // the camera it aims with this frame (read)
  bool showAimingDisplay = true;
  // Crosshair shown while showAimingDisplay is on and the aiming camera sees the aim point (the
  // locked target, else the point ahead); a RectTransform on it is moved to that screen point.
  Ref<GameObject> aimingDisplay;

  // Fires one shot when allowed. True when a projectile left.
  bool Shoot();
  bool Fire() { return Shoot(); }
  // Drops the locked target and starts the lock over.
  void Unlock();
  void ShowAimingDisplay(bool show);
  void AddAmmo(int32_t amount) { ammo = SaturatingAdd(ammo, amount); }

  // 0..1 while a candidate is being locked.
  float lockProgress() const;
  GameObject* candidate() const { return candidate_.get(); }
  Vec3 aimOrigin() const;
  Vec3 aimDirection() const;
  GameObject& ownerObject() const;
  // Where the aiming display sits this frame, in screen pixels (z < 0: behind the camera).
  Vec3 aimScreenPoint() const { return aimScreenPoint_; }
  int shotsFired() const { return shotsFired_; }

  // Per-launcher listeners of each shot (sound, muzzle flash, recoil).
  std::vector<std::function<void(WeaponLauncher&, GameObject& projectile)>> onFire;

  // ---- hooks the game installs in its engine (shared by every launcher there)
  // Given the kit's best candidate (may be null), returns the one to lock instead (or null for
  // none). Runs every frame while the launcher has no locked target.
  static inline const HookPoint<GameObject*(WeaponLauncher&, GameObject* candidate)> targetHook{
      "WeaponLauncher.targetHook"};
  // The camera of a launcher without its own; null falls back to the main camera.
  static inline const HookPoint<Camera*(WeaponLauncher&)> cameraHook{"WeaponLauncher.cameraHook"};

  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

  static void Bind(TypeBinder<WeaponLauncher>& b);

 private:
  bool InCone(const GameObject& go, const Vec3& origin, const Vec3& dir, float* angle) const;
  GameObject* BestCandidate() const;
  void RefreshCamera();
  Ref<GameObject> candidate_;
  float lockTimer_ = 0.0f;
  float nextShotTime_ = -1.0f;
  int shotsFired_ = 0;
  Vec3 aimScreenPoint_{0.0f, 0.0f, -1.0f};
};

}  // namespace mech
