/*
 * A long-running sequence creates soldiers one by one, choosing a point, setting each one up for
 * ground or roof, and raising two shared counters. currentInstancedEnemies limits how many live at
 * once and has to be lowered from outside for a full level to go on spawning; instancedCount is
 * spent against the level's budget. Enemies brought in by other code pass through the same
 * counters. A second sequence walks the ground points and scatters pickups, leaving out those near
 * the player's start.
 */
#include "world/spawn_controller.h"

#include "gameplay/gameplay_controller.h"
#include "gameplay/mode_level.h"
#include "platform/core/binding_json.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "player/player_controller.h"
#include "world/patrol.h"
#include "world/pickups.h"

namespace mech {

void SpawnController::Bind(TypeBinder<SpawnController>& b) {
  b.Field("maxEnemyAtATime", &SpawnController::maxEnemyAtATime)
      .Field("minimumRadius", &SpawnController::minimumRadius)
      .Field("maximumRadius", &SpawnController::maximumRadius)
      .Field("instancedCount", &SpawnController::instancedCount)
      .Field("EnemyHealth", &SpawnController::EnemyHealth)
      .Field("maximumEnemies", &SpawnController::maximumEnemies)
      .Field("currentInstancedEnemies", &SpawnController::currentInstancedEnemies)
      .Op("SpawnEnemies", &SpawnController::SpawnEnemies)
      .Op("SpawnPickups", &SpawnController::SpawnPickups);
}

// Each call starts another loop over the same two counters.
void SpawnController::SpawnEnemies() { StartEnemySpawnSequence(); }
SequenceHandle SpawnController::StartEnemySpawnSequence() { return StartSequence(EnemySpawnSequence()); }
void SpawnController::SpawnPickups() { StartSequence(PickupSequence()); }

// Raises both counters, so a boss or policeman takes up a living place and also one unit of the
// level's budget. Without a spawner nothing is counted.
void SpawnController::CountNewEnemy() {
  if (SpawnController* sc = Instance()) {
    sc->currentInstancedEnemies++;
    sc->instancedCount++;
  }
}

Transform* SpawnController::EnemyParent() {
  SpawnController* sc = Instance();
  return sc && sc->spawnModel && sc->spawnModel->TargetParent ? &sc->spawnModel->TargetParent->transform() : nullptr;
}

GameObject& SpawnController::SpawnCountedEnemy(Engine& engine, const Prefab& prefab, Vec3 position, Quat rotation) {
  // Counted before creation, so the counters already include the enemy while it is being set up.
  CountNewEnemy();
  return engine.Instantiate(prefab, position, rotation, EnemyParent());
}

// A missing controller counts as not endless, so the budget then applies.
static bool IsEndless() {
  GameplayController* gc = GameplayController::Instance();
  return gc && gc->isEndless;
}

Sequence SpawnController::EnemySpawnSequence() {
  co_await WaitRealSeconds{2.0f};
  for (;;) {
    // maximumEnemies starts at 0, so unless it is set, a level that is not endless ends the
    // sequence here without a soldier.
    if (!IsEndless() && instancedCount >= maximumEnemies) co_return;
    // Tested again although the wait below has passed: during the pause after it, CountNewEnemy
    // may have filled the free place.
    if (currentInstancedEnemies < maxEnemyAtATime) SpawnOne();
    // With a limit of 2, the first soldier leaves a place free and this passes at once; after the
    // second it holds until the count drops.
    co_await WaitUntil{[this] { return currentInstancedEnemies < maxEnemyAtATime; }};
    co_await WaitRealSeconds{static_cast<float>(Random::Range(2, 5))};
  }
}

void SpawnController::SpawnOne() {
  GameplayController* gc = GameplayController::Instance();
  LevelModel* level = LevelModel::LModel.get();
  Transform* point = nullptr;
  if (level && level->isBuildingEnemySpawning && gc && gc->currentPlayerType == PlayerType::Flying) {
    point = GetRandomBuildingSpawnPoint();
    // The flag decides the soldier's setup below, so it must match the kind of point drawn.
    // MixRandomSpawnPoint sets it itself on the other branch.
    isBuildingSpawning_ = true;
  } else {
    point = MixRandomSpawnPoint();
  }
  // The sequence simply tries again on its next round.
  if (!point) return;  // no point: nothing created, nothing counted
  if (gc && gc->gameplayModel && !gc->gameplayModel->Enemies.empty() && spawnModel) {
    const Prefab& prefab = Random::Element(gc->gameplayModel->Enemies);
    GameObject& enemy = gameObject().engine().Instantiate(prefab, point->position(), point->rotation(), EnemyParent());
    // Numbered in spawn order, so that a log line or a script can name each soldier.
    enemy.SetName("Soldier" + std::to_string(instancedCount + 1));
    if (Patrol* patrol = enemy.GetComponentInChildren<Patrol>(true)) {
      patrol->health = EnemyHealth;
      if (isBuildingSpawning_) {
        // Far beyond the default of 10: a roof soldier shoots at anything nearer than 125 units
        // and considers leaving the attack beyond 126.
        patrol->AttackRange = 125.0f;
        patrol->isGrounded = false;
      } else {
        patrol->isGrounded = true;
      }
    }
  }
  currentInstancedEnemies++;
  instancedCount++;
  // Comes after this soldier has received his health, so the raise applies to later ones. When the
  // count reaches 10 with EnemyHealth at 100 and a level value of 50, the next soldier gets 150.
  if (currentInstancedEnemies <= 100 && currentInstancedEnemies % 10 == 0 && level) EnemyHealth += level->EnemyHealth;
}

Transform* SpawnController::MixRandomSpawnPoint() {
  // In endless play about one draw in twenty goes to a rooftop. If the level has no rooftop
  // points, that draw yields null and the round creates nobody.
  if (IsEndless() && Random::Range(0, 100) > 94) {
    isBuildingSpawning_ = true;
    return GetRandomBuildingSpawnPoint();
  }
  isBuildingSpawning_ = false;
  return GetRandomSpawnPoint();
}

Transform* SpawnController::GetRandomBuildingSpawnPoint() {
  if (!spawnModel || spawnModel->buildingsSpawnTransforms.empty()) return nullptr;
  return Random::Element(spawnModel->buildingsSpawnTransforms).get();
}

bool SpawnController::IsPointFree(const Transform& point) const {
  // Scenery within the 10 units does not matter; a collider blocks the point if a soldier or
  // player form is found on it or above it in the hierarchy.
  for (Collider* c : Physics::OverlapSphere(point.position(), 10.0f)) {
    GameObject& go = c->gameObject();
    if (go.GetComponentInParent<Patrol>() || go.GetComponentInParent<PlayerController>()) return false;
  }
  return true;
}

// Draws until a point with no soldier or player form within 10 units turns up. The draws are
// bounded: when every point is taken the last draw is handed out anyway, so that a crowded level
// can never hang the frame; a soldier may then appear near another one.
Transform* SpawnController::GetRandomSpawnPoint() {
  if (!spawnModel || spawnModel->spawnTransforms.empty()) return nullptr;
  Transform* last = nullptr;
  for (int draw = 0; draw < maxFreePointDraws; draw++) {
    last = Random::Element(spawnModel->spawnTransforms).get();
    // A reference that has become null uses up a draw. If the very last draw is such a one, the
    // result is null and the caller spawns nothing.
    if (last && IsPointFree(*last)) return last;
  }
  if (last) Log::Info("SpawnController: every spawn point is occupied; using an occupied one");
  return last;
}

// Looks for a collider directly under this object, in a ring around the player: with radii of 8
// and 20, a point at 15 qualifies and one at 6 does not.
Transform* SpawnController::GetSpawnPoint() {
  GameplayController* gc = GameplayController::Instance();
  if (!gc || !gc->currentPlayerController) return nullptr;
  Vec3 player = gc->currentPlayerController->transform().position();
  for (Collider* c : Physics::OverlapSphere(player, static_cast<float>(maximumRadius))) {
    Transform* t = &c->transform();
    if (t->parent() != &transform()) continue;
    if (glm::distance(t->position(), player) > static_cast<float>(minimumRadius)) {
      // Switching the collider off takes the point out of later searches, so it is handed out
      // once.
      c->SetEnabled(false);
      return t;
    }
  }
  return nullptr;
}

// A pickup on the player's own spawn would be taken before the level starts (a checkpoint level
// opening at "1 / 5"): points near the spawn marker or the form get none.
bool SpawnController::NearPlayerSpawn(const Transform& point) {
  GameplayController* gc = GameplayController::Instance();
  if (!gc) return false;
  const Vec3 at = point.position();
  auto near = [&](const Transform* t) {
    if (!t) return false;
    Vec3 d = t->position() - at;
    // Height is ignored: a point 3 and 4 units away along the ground is at distance 5, inside the
    // limit of 6, however far above or below it lies.
    d.y = 0.0f;
    return glm::length(d) < kPickupClearOfSpawn;
  };
  // The player's transform, the active form and the level's spawn marker can differ, so being
  // close to one of them is enough to rule a point out.
  if (near(gc->currentPlayerTransform.get())) return true;
  if (gc->currentPlayerController && near(&gc->currentPlayerController->transform())) return true;
  LevelController* level = LevelController::Instance();
  return level && near(level->GetSpawnTransform());
}

Sequence SpawnController::PickupSequence() {
  if (!spawnModel) co_return;
  for (size_t i = 0; i < spawnModel->spawnTransforms.size(); i++) {
    Transform* point = spawnModel->spawnTransforms[i].get();
    if (point && !NearPlayerSpawn(*point)) {
      if (PickupManager* pm = PickupManager::Instance()) pm->SpawnRandomPickups(*point);
    }
    // One point is handled per frame, skipped ones included, so 40 points spread their creation
    // over 40 frames instead of loading a single one.
    co_await NextFrame{};
  }
}

}  // namespace mech
