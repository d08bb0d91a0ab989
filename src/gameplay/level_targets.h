#pragma once
// The level's targets and coins: kills and checkpoints counted against the level's target, the
// coin purse, the boss wave called for the last target, and the win when the count is reached.
#include "gameplay/gameplay_concern.h"

namespace mech {

class LevelTargets : public GameplayConcern {
  MECH_COMPONENT(LevelTargets, GameplayConcern)

 public:
  int currentTargetAchieved = 0;
  Ref<GameObject> currentBossEnemy;
  // Whether the boss of the last target is down (true while there is none).
  bool bossEnemyDead = true;
  int bossWavesCalled = 0;  // how many times SpawnBossEnemies ran this level
  int coinsEarned = 0;      // what this level has paid so far, the win's bonus included

  void AddCoins(int amount, bool isTarget);
  void UpdateTarget();
  void OnEnemyDeath(GameObject* enemy, const Vec3& hitPosition);
  void SpawnBossEnemies();
  // The boss wave's marks: a wave has begun; what holds the boss's place (none: no boss).
  void BossWaveBegun() { bossEnemyDead = false; }
  void SetBossEnemy(GameObject* boss) { currentBossEnemy = Ref<GameObject>(boss); }

  void Update() override;
  static void Expose(ConcernBinder<LevelTargets>& b);

 private:
  void EveryFourthTargetVoiceLine();
  int voicedTarget_ = 0;  // the count the last "head towards" line was played at
};

}  // namespace mech
