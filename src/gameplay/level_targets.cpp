/*
 * Counts targets and pays coins for a level, and turns that count into the level's turning points.
 * A kill enters through OnEnemyDeath and a checkpoint through AddCoins with isTarget set. Both
 * raise currentTargetAchieved once and then call UpdateTarget, which redraws the count and may
 * start a wave. The two ways to win stay apart: a checkpoint goes to the transformation ending, a
 * kill to the last-bullet ending.
 */
#include "gameplay/level_targets.h"

#include "foundation/pref_keys.h"
#include "gameplay/boss_encounter.h"
#include "gameplay/hud_view.h"
#include "gameplay/level_end.h"
#include "gameplay/mode_level.h"
#include "platform/kits/weapons/weapon_launcher.h"
#include "platform/store/prefs.h"
#include "player/player_controller.h"
#include "world/pickups.h"
#include "world/spawn_controller.h"

namespace mech {

void LevelTargets::Expose(ConcernBinder<LevelTargets>& b) {
  b.Field("currentTargetAchieved", &LevelTargets::currentTargetAchieved)
      .Field("bossEnemyDead", &LevelTargets::bossEnemyDead)
      .Op("AddCoins", &LevelTargets::AddCoins)
      .Op("OnEnemyDeath", &LevelTargets::OnEnemyDeath);
  b.ReadOnly("coinsEarned", [](LevelTargets& t) { return t.coinsEarned; });
}

// The purse is written to the preferences at once, so 120 stored coins and an amount of 10 leave
// 130 even if the level is then lost.
void LevelTargets::AddCoins(int amount, bool isTarget) {
  Prefs::SetInt(keys::kCoins, Prefs::GetInt(keys::kCoins, keys::kCoinsAbsent) + amount);
  coinsEarned += amount;
  HudView& hud = Part<HudView>();
  hud.RefreshCoinText();
  hud.ShowAddCoin(amount);
  if (!isTarget) return;
  currentTargetAchieved++;
  UpdateTarget();
  GameplayController& g = hub();
  LevelModel* level = g.currentLevelController ? g.currentLevelController->levelModel.get() : nullptr;
  // The count moves by one, so equality holds on one call only and the ending starts once.
  if (level && currentTargetAchieved == level->targetCount) {
    hud.GameplayUI(false, Time::deltaTime());
    Part<LevelEnd>().ShowTransformationOnComplete();
  }
}

void LevelTargets::UpdateTarget() {
  GameplayController& g = hub();
  if (!g.currentLevelController) return;
  const LevelModel& level = *g.currentLevelController->levelModel;
  Part<HudView>().ShowTargetCount(currentTargetAchieved, level.targetCount, level.isEndless);
  // Zero turns the wave off. Otherwise it starts on the exact count, so UpdateTarget has to run
  // once for each new count: a second call at the same count would spawn again.
  if (level.enemyWaveAt > 0 && currentTargetAchieved == level.enemyWaveAt) {
    if (LevelModel* latest = LevelModel::LModel.get()) latest->targetType = TargetType::Enemy;
    if (SpawnController* sc = SpawnController::Instance()) sc->SpawnEnemies();
    Log::Info("  if (currentModeID  ==2 && currentLevelID==3 )  if (currentModeID  ==2 && currentLevelID==3 )");
  }
}

// The kill is counted here and AddCoins gets false; true would count it twice and could start the
// checkpoint ending.
void LevelTargets::OnEnemyDeath(GameObject* enemy, const Vec3& hitPosition) {
  GameplayController& g = hub();
  if (g.phase.finished() || g.phase.playerDown()) return;
  GameplayModel& m = model();
  PlayerController* pc = g.currentPlayerController.get();
  if (pc) pc->ResetWeaponSystem(enemy);
  if (!m.EnemyKillVoiceOvers.empty() && m.VoiceOverSource)
    m.VoiceOverSource->PlayOneShot(Random::Element(m.EnemyKillVoiceOvers));
  // A weapon still locked on the dead enemy has to let go of it.
  if (pc)
    for (auto& w : pc->Weapons)
      if (w && w->target.get() == enemy) w->target.reset();
  currentTargetAchieved++;
  if (SpawnController* sc = SpawnController::Instance()) sc->currentInstancedEnemies--;
  AddCoins(10, false);
  UpdateTarget();
  // Cleared before the endless check below, so killing the boss on a wave count lets the next boss
  // come.
  if (currentBossEnemy.get() == enemy) currentBossEnemy.reset();
  LevelModel* level = g.currentLevelController ? g.currentLevelController->levelModel.get() : nullptr;
  Log::Info("Enemy down: " + std::to_string(currentTargetAchieved) +
            (level ? " / " + std::to_string(level->targetCount) : ""));
  if (!level) return;
  if (level->isEndless) {
    // With bossWaveEvery 15 and pickupEvery 3, kill 15 gives both a boss and a pickup, and kill 18
    // only a pickup. A boss still standing skips the wave.
    if (currentTargetAchieved % level->bossWaveEvery == 0 && !currentBossEnemy) SpawnBossEnemies();
    if (currentTargetAchieved % level->pickupEvery == 0 && enemy)
      if (PickupManager* pickups = PickupManager::Instance()) pickups->Spawn(enemy->transform());
    return;
  }
  // With targetCount 5, the fourth kill calls the boss wave and the fifth ends the level. With
  // targetCount 1, the first kill goes straight to the ending below.
  if (currentTargetAchieved + 1 == level->targetCount) {
    // One left: the air raid would steal the final shot, and the boss wave takes the stage.
    for (auto& form : m.playersList) {
      if (!form) continue;
      if (form->AirRaidButton) form->AirRaidButton->SetActive(false);
      form->isAirRaid = false;
    }
    g.phase.Enter(LevelPhase::LastTarget);
    SpawnBossEnemies();
  }
  if (currentTargetAchieved >= level->targetCount) {
    g.phase.Enter(LevelPhase::LastBullet);
    Part<LevelEnd>().LastBullet(enemy, hitPosition);
  }
}

// The spawner's budget leaves the last target to the boss wave, which brings it.
void LevelTargets::SpawnBossEnemies() {
  bossWavesCalled++;
  Part<BossEncounter>().SpawnBossEnemies();
}

void LevelTargets::Update() {
  if (CutsceneRunning()) return;
  EveryFourthTargetVoiceLine();
}

void LevelTargets::EveryFourthTargetVoiceLine() {
  // Update asks again each frame while the count stands at 4 or 8, so voicedTarget_ keeps the line
  // to one play per count. It is set even when there is no clip to play.
  if (currentTargetAchieved > 0 && currentTargetAchieved % 4 == 0 && voicedTarget_ != currentTargetAchieved) {
    voicedTarget_ = currentTargetAchieved;
    GameplayModel& m = model();
    if (!m.HeadTowardsVoiceOver.empty() && m.VoiceOverSource)
      m.VoiceOverSource->PlayOneShot(Random::Element(m.HeadTowardsVoiceOver));
  }
}

}  // namespace mech
