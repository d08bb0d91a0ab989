#pragma once
// Keeps a level populated with foot soldiers: one at a time, at free points away from the player,
// never more than maxEnemyAtATime alive, until the level's budget is spent (never, when endless).
#include <vector>

#include "foundation/singleton.h"
#include "platform/core/runtime.h"

namespace mech {

class SpawnModel : public Behaviour {
  MECH_COMPONENT(SpawnModel, Behaviour)

 public:
  SpawnModel() { SetThinks(false); }
  std::vector<Ref<Transform>> spawnTransforms;           // ground points, each with a collider
  std::vector<Ref<Transform>> buildingsSpawnTransforms;  // rooftop points
  Ref<GameObject> TargetParent;                          // every spawned enemy goes under it
};

class SpawnController : public Singleton<SpawnController> {
  MECH_COMPONENT(SpawnController, Singleton<SpawnController>)

 public:
  SpawnController() { SetThinks(false); }
  Ref<SpawnModel> spawnModel;
  int maxEnemyAtATime = 2;
  int minimumRadius = 8;
  int maximumRadius = 20;
  int instancedCount = 0;
  int EnemyHealth = 100;
  int maximumEnemies = 0;
  int currentInstancedEnemies = 0;
  // Draws of GetRandomSpawnPoint before it settles for an occupied point (see there).
  int maxFreePointDraws = 64;

  void SpawnEnemies();
  // The same, handing back the sequence so that a caller can tell when it has run its course.
  SequenceHandle StartEnemySpawnSequence();
  void SpawnPickups();
  Transform* GetRandomSpawnPoint();
  Transform* MixRandomSpawnPoint();
  Transform* GetRandomBuildingSpawnPoint();
  Transform* GetSpawnPoint();
  bool isBuildingSpawning() const { return isBuildingSpawning_; }

  // For whatever brings an enemy in beside the spawner's own soldiers (bosses, police, a drop):
  // one more enemy alive and one more created, so that each death lowers the count once.
  static void CountNewEnemy();
  // Where enemies go in the hierarchy (null without a spawner or a parent).
  static Transform* EnemyParent();
  // Creates `prefab` under the enemy parent and counts it.
  static GameObject& SpawnCountedEnemy(Engine& engine, const Prefab& prefab, Vec3 position, Quat rotation);

  static void Bind(TypeBinder<SpawnController>& b);

 private:
  Sequence EnemySpawnSequence();
  Sequence PickupSequence();
  static constexpr float kPickupClearOfSpawn = 6.0f;
  static bool NearPlayerSpawn(const Transform& point);
  void SpawnOne();
  bool IsPointFree(const Transform& point) const;
  bool isBuildingSpawning_ = false;
};

}  // namespace mech
