#pragma once
// The damaging part of a projectile: who fired it, how much it hurts, what it may hurt, and its
// timed activation. Activation is the end of a projectile's flight: impact effect, explosion (when
// an ExplosiveShell sits beside it), then back to its pool or destroyed.
//
// Hits arrive from the projectile's mover (its sweep each frame) or from contacts when the
// projectile carries its own collider. The kit checks that the projectile is live and armed and
// that the object is neither part of the projectile nor of its owner; the game's hitHook then runs
// for allowed targets and says whether the kit should still deliver its own damage.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/hook_table.h"
#include "platform/core/math.h"
#include "platform/core/prefab.h"
#include "platform/kits/weapons/damage_record.h"

namespace mech {

class ProjectileDamage : public Behaviour {
  MECH_COMPONENT(ProjectileDamage, Behaviour)

 public:
  int32_t damage = 10;
  Ref<GameObject> owner;                // the firing object; never hurt by its own shots
  std::vector<std::string> targetTags;  // tags that take damage; empty: any object
  bool hitsEnabled = true;
  float armDelay = 0.0f;  // game seconds after launch before hits count (clears the muzzle)
  float lifetime = 5.0f;  // game seconds after launch at which it activates by itself; 0: never
  Prefab impactEffect;
  float impactEffectLifetime = 3.0f;
  bool removeOnActivate = true;
  // Free bits for the game's hooks ("has already hurt a soldier"); cleared at every launch.
  uint32_t gameMarks = 0;

  // Starts a flight: age 0, live again (pooled copies are launched many times).
  void Launch(GameObject* firedBy);
  bool live() const { return !activated_; }
  bool armed() const { return age_ >= armDelay; }
  float age() const { return age_; }
  Vec3 lastHitPoint() const { return lastHitPoint_; }

  // Whether this projectile may hurt `go`: allowed tag and not its owner's.
  bool MayDamage(const GameObject& go) const;
  // A hit on `collider` at `point`. Returns true when the hit ended the flight.
  bool Hit(Collider& collider, const Vec3& point);
  // Ends the flight now, at the projectile's position or at `point`.
  void Activate();
  void ActivateAt(const Vec3& point);
  // Ends the flight after `seconds` of game time (sooner if something is hit first).
  void ActivateAfter(float seconds);

  // Game hook for hits on allowed targets; return false to skip the kit's own damage message.
  static inline const HookPoint<bool(ProjectileDamage&, Collider&, const Vec3& point)> hitHook{
      "ProjectileDamage.hitHook"};

  void OnEnable() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;

  static void Bind(TypeBinder<ProjectileDamage>& b);

 private:
  float age_ = 0.0f;
  float activateAt_ = -1.0f;  // age at which ActivateAfter fires; < 0: not asked
  bool activated_ = false;
  Vec3 lastHitPoint_{0.0f};
};

}  // namespace mech
