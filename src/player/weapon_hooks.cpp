/*
 * Fits the weapon, missile and enemy kits to the game's rules by putting handlers into an engine's
 * hook table. A handler receives the kit's live object, looks up the game components and the
 * gameplay controller at that moment, and passes damage or deaths on to them. Projectile hits,
 * explosions and the AI kit's attacks on the player meet in HurtPlayerThrough, which picks a
 * single receiver. What must be remembered between calls is kept on the projectile or the missile,
 * not here.
 */
#include "player/weapon_hooks.h"

#include "gameplay/gameplay_controller.h"
#include "gameplay/level_targets.h"
#include "gameplay/player_vitals.h"
#include "platform/core/hook_table.h"
#include "platform/kits/ai/ai_enemy.h"
#include "platform/kits/ai/player_damage_bridge.h"
#include "platform/kits/controllers/melee_manager.h"
#include "platform/kits/controllers/third_person_controller.h"
#include "platform/kits/weapons/explosive_shell.h"
#include "platform/kits/weapons/health_pool.h"
#include "platform/kits/weapons/homing_missile.h"
#include "platform/kits/weapons/projectile_damage.h"
#include "platform/kits/weapons/weapon_launcher.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "player/player_controller.h"
#include "player/player_controller_manager.h"
#include "player/player_health.h"
#include "world/character_anim_script.h"
#include "world/patrol.h"
#include "world/traffic_car_destroy.h"

namespace mech::weapon_hooks {
namespace {

// The player-damage bridge of the AI kit: blockable melee, else the form's receiver, else the
// character's own health.
void HurtPlayerThrough(GameObject& target, float amount, GameObject* attacker) {
  if (target.GetComponentInParent<ThirdPersonController>()) {
    // Melee is asked first because it alone can block; each branch returns, so one blow never
    // reaches two receivers.
    if (auto* melee = target.GetComponentInParent<MeleeManager>()) {
      melee->TakeBlockableDamage(amount, attacker);
      return;
    }
    if (auto* ph = target.GetComponentInParent<PlayerHealth>()) {
      // The cast drops the fraction, so 12.9 costs 12 points.
      ph->ApplyDamage(static_cast<int>(amount));
      return;
    }
    target.GetComponentInParent<ThirdPersonController>()->TakeDamage(amount);
    return;
  }
  if (auto* ph = target.GetComponentInParent<PlayerHealth>()) ph->ApplyDamage(static_cast<int>(amount));
}

bool OnProjectileHit(ProjectileDamage& projectile, Collider& collider, const Vec3&) {
  GameObject& hit = collider.gameObject();
  // Objects sharing the projectile's tag get none of the game's effects below; true leaves the
  // contact to the kit.
  if (hit.tag() == projectile.gameObject().tag()) return true;
  // Shells fly by sweep, not as bodies, so the street hears of them as the contact they are.
  if (auto* car = hit.GetComponentInParent<TrafficCarDestroy>()) {
    car->HitBy(projectile.gameObject(), projectile.gameObject().name());
    // False ends the matter here: the car has handled the contact, and the kit's own hit does not
    // follow.
    return false;
  }
  if (auto* civilian = hit.GetComponentInParent<CharacterAnimScript>()) {
    civilian->HitBy(projectile.gameObject());
    return false;
  }
  if (auto* enemy = hit.GetComponentInParent<AIEnemy>())
    enemy->Damage(static_cast<float>(projectile.damage), nullptr, Vec3(100.0f), false);
  if (auto* soldier = hit.GetComponentInParent<Patrol>()) {
    // The mark stays on the projectile and OnExplosion tests the same bit, so a shell that strikes
    // a soldier directly does not hurt one again when it bursts.
    if (!(projectile.gameMarks & kHurtSoldier)) {
      projectile.gameMarks |= kHurtSoldier;
      soldier->OnHit(projectile.transform().position());
    }
  }
  if (auto* bridge = hit.GetComponentInParent<PlayerDamageBridge>())
    HurtPlayerThrough(bridge->gameObject(), static_cast<float>(projectile.damage), projectile.owner.get());
  return true;  // then the kit's own hit: the damage record, the impact and the removal
}

void OnExplosion(ExplosionEvent& e) {
  ProjectileDamage* projectile = e.shell.GetComponent<ProjectileDamage>();
  for (Collider* c : e.colliders) {
    GameObject& go = c->gameObject();
    if (auto* soldier = go.GetComponentInParent<Patrol>()) {
      // One soldier can own several of the colliders, so the mark is set before the hit is passed
      // on. Without a ProjectileDamage there is nowhere to keep the mark, and no soldier is hurt.
      if (projectile && !(projectile->gameMarks & kHurtSoldier)) {
        projectile->gameMarks |= kHurtSoldier;
        soldier->OnHit(soldier->transform().position() + Vec3(0.0f, 2.5f, 0.0f));
      }
    }
    // A bridge with a PlayerController above it is passed over here.
    if (auto* bridge = go.GetComponentInParent<PlayerDamageBridge>())
      if (!bridge->gameObject().GetComponentInParent<PlayerController>() && projectile)
        HurtPlayerThrough(bridge->gameObject(), static_cast<float>(projectile->damage), projectile->owner.get());
  }
  // The kit pushes bodies and sends the damage records within the damage radius.
}

bool IsPlayersJet(const HealthPool& pool) { return pool.GetComponent<PlayerControllerManager>() != nullptr; }

bool OnPoolDamage(HealthPool& pool, HealthDamage& damage) {
  if (damage.amount < 0) return false;
  if (damage.byRecord) {
    if (pool.hitPoints < 1) return false;
    if (IsPlayersJet(pool))
      if (GameplayController* gc = GameplayController::Instance()) gc->Part<PlayerVitals>().TakeDamage(damage.amount);
    return true;
  }
  if (pool.hitPoints < 0) return false;
  if (GameplayController* gc = GameplayController::Instance()) gc->Part<PlayerVitals>().TakeDamage(damage.amount);
  return true;
}

bool OnPoolDeath(HealthPool& pool) {
  // The jet's own pool must not be counted as a fallen enemy, so only other pools report to
  // LevelTargets.
  if (!IsPlayersJet(pool))
    if (GameplayController* gc = GameplayController::Instance())
      gc->Part<LevelTargets>().OnEnemyDeath(&pool.gameObject(), pool.transform().position());
  return true;  // the kit's death effect, removal and "OnDead"
}

void OnMissileSteer(HomingMissile& missile) {
  // Set before the early returns, so the offset holds whether or not the last-target rule applies.
  missile.targetOffset = Vec3(0.0f, 2.5f, 0.0f);
  if (missile.endExecution || !missile.target) return;
  GameplayController* gc = GameplayController::Instance();
  if (!gc || !gc->phase.onLastTarget()) return;
  Patrol* soldier = missile.target->GetComponentInParent<Patrol>();
  if (!soldier) return;
  // A health of 101 leaves 1, so the flag is set and later calls stop at the check above. A health
  // of 100 leaves 0, so the missile's damage component is activated instead.
  if (soldier->health - 100 > 0) {
    missile.endExecution = true;
  } else if (auto* damage = missile.GetComponent<ProjectileDamage>()) {
    damage->Activate();
  }
}

Camera* LauncherCamera(WeaponLauncher& launcher) {
  // The launcher's own camera wins, then the one for the current player type, then the main
  // camera, which may be the answer when no controller exists.
  if (launcher.camera) return launcher.camera.get();
  if (GameplayController* gc = GameplayController::Instance())
    if (Camera* cam = gc->GetCurrentCamera(gc->currentPlayerType)) return cam;
  return Camera::main();
}

}  // namespace

void Install(Engine& engine) {
  // The handlers are plain functions or lambdas without captures, so nothing installed here holds
  // a pointer that could outlive a scene.
  HookTable& hooks = HookTable::Of(engine);
  hooks.Set(ProjectileDamage::hitHook, OnProjectileHit);
  hooks.Set(ExplosiveShell::explosionHook, OnExplosion);
  hooks.Set(HealthPool::damageHook, OnPoolDamage);
  hooks.Set(HealthPool::deathHook, OnPoolDeath);
  hooks.Set(HomingMissile::steerHook, OnMissileSteer);
  hooks.Set(WeaponLauncher::cameraHook, LauncherCamera);
  hooks.Set(PlayerDamageBridge::playerDamageHook, [](PlayerDamageBridge& bridge, float amount, GameObject* attacker) {
    HurtPlayerThrough(bridge.gameObject(), amount, attacker);
  });
  hooks.Set(AIEnemy::deathHook, [](AIEnemy& enemy) {
    // An enemy that is already inactive in the hierarchy reports no death.
    if (!enemy.gameObject().activeInHierarchy()) return;
    if (GameplayController* gc = GameplayController::Instance())
      gc->Part<LevelTargets>().OnEnemyDeath(&enemy.gameObject(), enemy.transform().position());
  });
}

}  // namespace mech::weapon_hooks
