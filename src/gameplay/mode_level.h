/*
 * Declares the components that hold a level's and a mode's settings, with defaults that stand
 * until Fill replaces them. A ModeController reaches its levels through its ModeModel, and each
 * LevelController reaches its settings through its LevelModel. The links are Refs and may be
 * empty, so lookups can return null.
 */
#pragma once
// Modes and levels as scene objects: each mode lists its levels; each level object carries its
// data and, when it becomes active, configures the spawner for itself.
#include <vector>

#include "foundation/singleton.h"
#include "gameplay/level_data.h"
#include "platform/core/runtime.h"

namespace mech {

class LevelModel : public Behaviour {
  MECH_COMPONENT(LevelModel, Behaviour)

 public:
  LevelModel() { SetThinks(false); }
  TargetType targetType = TargetType::Enemy;
  BigBossType BigBossType_ = BigBossType::Random;
  bool isEndless = false;
  bool isBuildingEnemySpawning = false;
  bool isFlyingEnemySpawning = false;
  std::string levelObjective;
  // Not part of Fill or Bind, so it has to be set separately.
  Ref<Transform> spawnTransform;
  std::vector<PlayerType> players;
  int targetCount = 1;
  int maximumEnemiesAtATime = 2;
  int EnemyHealth = 100;
  int playerMinHeight = 20;
  int playerMaxHeight = 60;
  // The target count at which soldiers are called in; 0 means no such wave.
  int enemyWaveAt = 0;
  bool offersGrabAndAirRaid = true;
  int flightHealth = 0;
  // This and pickupEvery are divisors in the kill count of endless levels, so both must be nonzero
  // there.
  int bossWaveEvery = 15;
  int pickupEvery = 3;

  // The level model that most recently became active.
  static inline Ref<LevelModel> LModel;

  void Fill(const LevelData& data);
  // The last level enabled wins, and disabling it does not clear the reference.
  void OnEnable() override { LModel = Ref<LevelModel>(this); }
  static void Bind(TypeBinder<LevelModel>& b);
};

class LevelController : public Singleton<LevelController> {
  MECH_COMPONENT(LevelController, Singleton<LevelController>)

 public:
  LevelController() { SetThinks(false); }
  Ref<LevelModel> levelModel;

  void SetSpawnTransform(const Vec3& referencePos, const Vec3& referenceRot);
  Transform* GetSpawnTransform() const;
  void OnEnable() override;
};

class ModeModel : public Behaviour {
  MECH_COMPONENT(ModeModel, Behaviour)

 public:
  ModeModel() { SetThinks(false); }
  // The position in this list is the index GetLevel takes.
  std::vector<Ref<LevelController>> levelControllers;
  ModeAnalytics analytics = ModeAnalytics::Level;
  int levelsInARow = 0;

  void Fill(const ModeData& data);
  static void Bind(TypeBinder<ModeModel>& b);
};

class ModeController : public Behaviour {
  MECH_COMPONENT(ModeController, Behaviour)

 public:
  ModeController() { SetThinks(false); }
  Ref<ModeModel> modeModel;
  LevelController* GetLevel(int index) const;
  int GetLevelCount() const;
};

}  // namespace mech
