/*
 * Copies level and mode data into scene components and sets up the spawner when a level is
 * switched on. Fill has to run before the level is enabled, because OnEnable copies the limits
 * into SpawnController and a later Fill does not reach them. The spawn marker, which Fill leaves
 * alone, is moved and read through LevelController. ModeController looks levels up by index.
 */
#include "gameplay/mode_level.h"

#include <algorithm>

#include "gameplay/gameplay_controller.h"
#include "platform/core/binding_json.h"
#include "world/spawn_controller.h"

namespace mech {

void LevelModel::Fill(const LevelData& d) {
  targetType = d.targetType;
  BigBossType_ = d.bigBossType;
  isEndless = d.isEndless;
  isBuildingEnemySpawning = d.isBuildingEnemySpawning;
  isFlyingEnemySpawning = d.isFlyingEnemySpawning;
  levelObjective = d.levelObjective;
  players = d.players;
  targetCount = d.targetCount;
  maximumEnemiesAtATime = d.maximumEnemiesAtATime;
  EnemyHealth = d.enemyHealth;
  playerMinHeight = d.playerMinHeight;
  playerMaxHeight = d.playerMaxHeight;
  enemyWaveAt = d.enemyWaveAt;
  offersGrabAndAirRaid = d.offersGrabAndAirRaid;
  flightHealth = d.flightHealth;
  bossWaveEvery = d.bossWaveEvery;
  pickupEvery = d.pickupEvery;
}

void LevelModel::Bind(TypeBinder<LevelModel>& b) {
  b.Field("targetType", &LevelModel::targetType)
      .Field("BigBossType", &LevelModel::BigBossType_)
      .Field("isEndless", &LevelModel::isEndless)
      .Field("isBuildingEnemySpawning", &LevelModel::isBuildingEnemySpawning)
      .Field("isFlyingEnemySpawning", &LevelModel::isFlyingEnemySpawning)
      .Field("levelObjective", &LevelModel::levelObjective)
      .Field("players", &LevelModel::players)
      .Field("targetCount", &LevelModel::targetCount)
      .Field("maximumEnemiesAtATime", &LevelModel::maximumEnemiesAtATime)
      .Field("EnemyHealth", &LevelModel::EnemyHealth)
      .Field("playerMinHeight", &LevelModel::playerMinHeight)
      .Field("playerMaxHeight", &LevelModel::playerMaxHeight)
      .Field("enemyWaveAt", &LevelModel::enemyWaveAt)
      .Field("offersGrabAndAirRaid", &LevelModel::offersGrabAndAirRaid)
      .Field("flightHealth", &LevelModel::flightHealth)
      .Field("bossWaveEvery", &LevelModel::bossWaveEvery)
      .Field("pickupEvery", &LevelModel::pickupEvery);
}

void ModeModel::Fill(const ModeData& d) {
  analytics = d.analytics;
  levelsInARow = d.levelsInARow;
}

void ModeModel::Bind(TypeBinder<ModeModel>& b) {
  b.Field("analytics", &ModeModel::analytics).Field("levelsInARow", &ModeModel::levelsInARow);
}

// Without a model or marker this does nothing, and GetSpawnTransform then returns null, so callers
// have to check for it.
void LevelController::SetSpawnTransform(const Vec3& pos, const Vec3& euler) {
  if (!levelModel || !levelModel->spawnTransform) return;
  levelModel->spawnTransform->SetPosition(pos);
  levelModel->spawnTransform->SetEulerAngles(euler);
}

Transform* LevelController::GetSpawnTransform() const {
  return levelModel ? levelModel->spawnTransform.get() : nullptr;
}

void LevelController::OnEnable() {
  // Registered before the model check, so the instance is set even for a level without a model.
  SetInstance(this);
  if (!levelModel) return;
  LevelModel& m = *levelModel;
  if (SpawnController* sc = SpawnController::Instance()) {
    sc->maxEnemyAtATime = m.maximumEnemiesAtATime;
    // The boss wave brings the last target; a level of one target still needs a soldier to bring it on.
    sc->maximumEnemies = std::max(1, m.targetCount - 1);
    // Health and both limits are set before SpawnEnemies, so the first soldiers already follow
    // this level's values. A targetCount of 10 gives a budget of 9, and 1 still gives 1.
    sc->EnemyHealth = m.EnemyHealth;
    // Levels with another target type start without soldiers; enemyWaveAt can bring them in later.
    if (m.targetType == TargetType::Enemy) sc->SpawnEnemies();
    sc->SpawnPickups();
  }
  // Outside the spawner block, so the count bar is set even in a scene without a spawner.
  if (GameplayController* gc = GameplayController::Instance(); gc && gc->gameplayModel)
    gc->gameplayModel->SetCountBarBG(m.targetType);
}

LevelController* ModeController::GetLevel(int index) const {
  // The sign is tested before the cast to size_t, where a negative index would become a huge one.
  // An empty entry in the list also comes back as null.
  if (!modeModel || index < 0 || index >= static_cast<int>(modeModel->levelControllers.size())) return nullptr;
  return modeModel->levelControllers[static_cast<size_t>(index)].get();
}

int ModeController::GetLevelCount() const {
  return modeModel ? static_cast<int>(modeModel->levelControllers.size()) : 0;
}

}  // namespace mech
