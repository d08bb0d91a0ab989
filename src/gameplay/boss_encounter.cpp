/*
 * Runs a boss wave as a chain of delayed calls. SpawnBossEnemies picks what comes, fills the
 * boss's place in LevelTargets, puts up the banner and hides the HUD. Arrive then creates the
 * enemies, except for a robot, and schedules EndWaveCutscene, which brings the HUD back. The
 * chosen kind, the spawn point and the marker travel inside the callbacks, not in fields, so a
 * later wave does not overwrite those of an earlier one. Objects are held as Ref and tested again
 * when a callback runs, since they may be gone by then.
 */
#include "gameplay/boss_encounter.h"

#include <vector>

#include "gameplay/enemy_boss.h"
#include "gameplay/hud_view.h"
#include "gameplay/level_targets.h"
#include "gameplay/mode_level.h"
#include "menu/cutscene_ui.h"
#include "platform/tween/tween.h"
#include "world/spawn_controller.h"

namespace mech {

void BossEncounter::Expose(ConcernBinder<BossEncounter>& b) {
  b.Op("SpawnBossEnemies", &BossEncounter::SpawnBossEnemies);
  b.ReadOnly("lastBossWave", [](BossEncounter& e) { return e.lastSpecial(); });
}

std::string BossEncounter::BannerText(Special special, const std::string& robotWarning) {
  switch (special) {
    case Special::Tank:
      return "DEFEND YOURSELF FROM TANK ATTACK";
    case Special::Helicopter:
      return "DEFEND YOURSELF FROM HELICOPTER ATTACK";
    case Special::Parachute:
      return "MORE ENEMIES ARE COMING IN";
    case Special::Robot:
      return robotWarning;
    case Special::Police:
      return "POLICE IS ALERTED. DEFEND YOURSELF";
    case Special::None:
      break;
  }
  return "";
}

void BossEncounter::SpawnBossEnemies() {
  GameplayController& g = hub();
  // The steps below read both models, so without them the wave stops here, before anything has
  // changed.
  if (!g.gameplayModel || !g.currentLevelController || !g.currentLevelController->levelModel) return;
  GameplayModel& m = model();
  LevelTargets& targets = Part<LevelTargets>();
  targets.BossWaveBegun();

  std::vector<Special> candidates;
  int robot = -1;
  switch (g.currentLevelController->levelModel->BigBossType_) {
    // Only kinds the scene has set up enter the draw: with just Police and Parachute set, the
    // choice is between those two.
    case BigBossType::Random:
      if (m.Tank) candidates.push_back(Special::Tank);
      if (m.Helicopter) candidates.push_back(Special::Helicopter);
      if (m.Police) candidates.push_back(Special::Police);
      if (m.Parachute) candidates.push_back(Special::Parachute);
      break;
    case BigBossType::GreenRobot:
      robot = 0;
      break;
    case BigBossType::YellowRobot:
      robot = 1;
      break;
    case BigBossType::Helicopter:
      if (m.Helicopter) candidates.push_back(Special::Helicopter);
      break;
    case BigBossType::Tank:
      if (m.Tank) candidates.push_back(Special::Tank);
      break;
  }
  // GreenRobot gives robot 0, so EnemyBoss::Spawn(0) is due 3 s from now; the vehicle and random
  // waves leave robot at -1 and skip this. Robot is then the sole candidate, so the draw below
  // must pick it.
  if (robot >= 0) {
    candidates.push_back(Special::Robot);
    Tween::DelayedCall(
        kRobotEntranceAt,
        [robot] {
          if (EnemyBoss* boss = EnemyBoss::Instance()) boss->Spawn(robot);
        },
        true, this);
  }
  if (candidates.empty()) {
    // The scene was put together without this level's boss: say so rather than leave the level
    // waiting on a wave that cannot come.
    Log::Error("BossEncounter: the level's boss wave has nothing to bring");
    return;
  }
  SpawnController* sc = SpawnController::Instance();
  // Drawn once here and handed to Arrive; it is null without a spawn controller.
  Ref<Transform> point(sc ? sc->GetRandomSpawnPoint() : nullptr);
  Special special = Random::Element(candidates);
  lastSpecial_ = special;
  Log::Info(std::string("Boss wave: ") + EnumName(special));

  // Something must hold the boss's place from now on (an endless level calls no second wave
  // meanwhile): a vehicle's own marker until the vehicle itself takes over, else a placeholder
  // that goes at 25 s, together with a robot boss still standing then.
  Engine& engine = gameObject().engine();
  Ref<GameObject> marker(&engine.CreateObject(special == Special::Tank         ? "TankOnItsWay"
                                              : special == Special::Helicopter ? "HelicopterOnItsWay"
                                                                               : "BossPlaceholder"));
  targets.SetBossEnemy(marker.get());
  if (special != Special::Tank && special != Special::Helicopter) {
    Tween::DelayedCall(
        kPlaceholderClearedAt,
        [this, marker, special] {
          // The place is cleared only while it still belongs to this wave: a different boss put
          // there within the 25 s stays. The marker goes in either case.
          LevelTargets& now = Part<LevelTargets>();
          EnemyBoss* bosses = EnemyBoss::Instance();
          if (now.currentBossEnemy == marker ||
              (special == Special::Robot && bosses && now.currentBossEnemy.get() == bosses->latestBoss()))
            now.SetBossEnemy(nullptr);
          if (marker) marker->engine().Destroy(marker.get());
        },
        true, this);
  }

  Part<HudView>().GameplayUI(false, Time::deltaTime());
  if (CutsceneUI* cut = CutsceneUI::Instance()) cut->StartCutscene("");
  EnemyBoss* bosses = EnemyBoss::Instance();
  if (m.WarningTextComponent)
    m.WarningTextComponent->text = BannerText(special, bosses ? bosses->EnemyBossWarningString : "");
  if (m.UIWarningLevelBoss) m.UIWarningLevelBoss->SetActive(true);
  if (m.CoinAddObject) m.CoinAddObject->SetActive(false);
  Ref<GameObject> banner = m.UIWarningLevelBoss;
  Tween::DelayedCall(
      kBannerGoneAt,
      [banner] {
        if (banner) banner->SetActive(false);
      },
      true, this);
  Tween::DelayedCall(
      kArrivalAt, [this, special, point, marker] { Arrive(special, point, marker); }, true, this);
}

void BossEncounter::Arrive(Special special, Ref<Transform> point, Ref<GameObject> marker) {
  SpawnController* sc = SpawnController::Instance();
  if (!hasModel()) return;
  GameplayModel& m = model();
  LevelTargets& targets = Part<LevelTargets>();
  Engine& engine = gameObject().engine();
  // With no spawn point the enemy appears at the origin, unrotated.
  auto create = [&](const Prefab& prefab, Transform* at) -> GameObject& {
    return SpawnController::SpawnCountedEnemy(engine, prefab, at ? at->position() : Vec3(0.0f),
                                              at ? at->rotation() : Identity());
  };
  switch (special) {
    case Special::Tank:
    case Special::Helicopter: {
      GameObject& vehicle = create(special == Special::Tank ? m.Tank : m.Helicopter, point.get());
      // The vehicle takes the place before the marker is destroyed, so the place is not left empty
      // in between. If it has already passed to something else, it is left alone.
      if (targets.currentBossEnemy == marker) targets.SetBossEnemy(&vehicle);
      if (marker) engine.Destroy(marker.get());
      // The delay counts from the arrival: 11.5 - 5 = 6.5 s.
      Tween::DelayedCall(
          kHudBackAt - kArrivalAt, [this] { EndWaveCutscene(); }, true, this);
      break;
    }
    case Special::Police: {
      for (int i = 0; i < kPoliceCars; i++) {
        // The first car uses the point drawn when the wave began, the second asks for one of its
        // own. Neither is made the boss enemy here: the placeholder stands for the wave.
        Transform* at = i == 0 ? point.get() : (sc ? sc->GetRandomSpawnPoint() : nullptr);
        GameObject& car = create(m.Police, at);
        car.SetName("PoliceCar" + std::to_string(i + 1));
      }
      Tween::DelayedCall(
          kHudBackAt - kArrivalAt, [this] { EndWaveCutscene(); }, true, this);
      break;
    }
    case Special::Parachute: {
      // The drop is an object of the scene, switched on here and off again 13 - 5 = 8 s later, not
      // created.
      Ref<GameObject> drop = m.Parachute;
      if (drop) drop->SetActive(true);
      Tween::DelayedCall(
          kParachuteEndsAt - kArrivalAt,
          [this, drop] {
            EndWaveCutscene();
            if (drop) drop->SetActive(false);
          },
          true, this);
      break;
    }
    // EnemyBoss creates the robot and ends the cutscene itself, in EndEntrance.
    case Special::Robot:
    case Special::None:
      break;
  }
}

void BossEncounter::EndWaveCutscene() {
  if (CutsceneUI* cut = CutsceneUI::Instance()) cut->EndCutscene();
  // A level decided during the wave's arrival keeps its HUD hidden for the end.
  if (!hub().phase.finished() && !hub().phase.playerDown()) Part<HudView>().GameplayUI(true, 1.0f);
}

}  // namespace mech
