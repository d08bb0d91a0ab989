/*
 * Plays a robot boss's entrance and puts the fighter into the level. Spawn schedules
 * BeginCutscene, which picks the boss, slows time, moves the set's camera and schedules
 * EndEntrance; that creates the fighter and gives back the speed, the HUD and the player's camera.
 * The camera cut is timed in real seconds but the end in game seconds, so their order depends on
 * the time scale. Callbacks carry the boss's index, since a reference into the list would dangle
 * if the list were reallocated.
 */
#include "gameplay/enemy_boss.h"

#include "foundation/pref_keys.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/hud_view.h"
#include "gameplay/level_end.h"
#include "gameplay/level_targets.h"
#include "menu/cutscene_ui.h"
#include "platform/audio/audio_source.h"
#include "platform/core/binding_json.h"
#include "platform/render/camera.h"
#include "platform/store/prefs.h"
#include "platform/tween/tween.h"
#include "world/spawn_controller.h"

namespace mech {

void EnemyBoss::Bind(TypeBinder<EnemyBoss>& b) {
  b.Field("EnemyBossWarningString", &EnemyBoss::EnemyBossWarningString).Op("Spawn", &EnemyBoss::Spawn);
  b.ReadOnly("bossCount", [](EnemyBoss& e) { return static_cast<int>(e.bosses.size()); });
}

void EnemyBoss::Spawn(int bossID) {
  GameplayController* gc = GameplayController::Instance();
  if (gc) gc->Part<LevelEnd>().FadeInFadeOut(1.0f);
  Tween::DelayedCall(
      kCutsceneAfter, [this, bossID] { BeginCutscene(bossID); }, true, this);
  Tween::DelayedCall(
      kWarningAfter,
      [this] {
        // Looked up again, as the controller found at the call may be gone 10 s later.
        GameplayController* now = GameplayController::Instance();
        if (now && now->gameplayModel && now->gameplayModel->VoiceOverSource && warning_sound)
          now->gameplayModel->VoiceOverSource->PlayOneShot(warning_sound);
      },
      true, this);
}

void EnemyBoss::BeginCutscene(int bossID) {
  GameplayController* gc = GameplayController::Instance();
  // Tested before time is slowed, so this return leaves no slowed clock behind.
  if (bosses.empty()) {
    Log::Error("EnemyBoss: no robot boss is set up; the entrance is skipped");
    return;
  }
  // The fixed step becomes 0.85 * 0.02 = 0.017 game seconds, which at this speed still lasts 0.02
  // real seconds, so the rate of fixed steps in real time stays the same.
  Time::SetTimeScale(kEntranceTimeScale);
  Time::SetFixedDeltaTime(kEntranceTimeScale * kFixedStep);
  if (CutsceneUI* cut = CutsceneUI::Instance()) cut->StartCutscene("");
  const int count = static_cast<int>(bosses.size());
  int stored = Prefs::GetInt(keys::kBossId, 0);
  // A stored number from a build with more bosses (or a damaged store) starts the rotation over.
  if (stored < 0 || stored >= count) stored = 0;
  // The rotation moves on even when the caller names a boss. With three bosses and 1 stored,
  // Spawn(0) plays boss 0 and Spawn(-1) plays boss 1, and both store 2.
  Prefs::SetInt(keys::kBossId, (stored + 1) % count);
  int index = bossID != -1 && bossID >= 0 && bossID < count ? bossID : stored;
  Boss& boss = bosses[static_cast<size_t>(index)];
  if (gc) gc->Part<LevelEnd>().currentBigBossDeathDuration = boss.currentBigBossDeathDuration;
  const float d = boss.cutsceneDuration;

  Camera* cam = boss.cutsceneObject ? boss.cutsceneObject->GetComponentInChildren<Camera>(true) : nullptr;
  if (cam) {
    Transform& ct = cam->transform();
    if (!boss.cameraTransforms.empty() && boss.cameraTransforms[0]) {
      ct.SetPosition(boss.cameraTransforms[0]->position());
      ct.SetRotation(boss.cameraTransforms[0]->rotation());
    }
    Ref<Camera> camRef(cam);
    Tween::To(
        *cam, [camRef] { return camRef ? camRef->fieldOfView : 90.0f; },
        [camRef](float f) {
          if (camRef) camRef->fieldOfView = f;
        },
        90.0f, d)
        .SetOwner(this);
    if (boss.isShake)
      Tween::ShakeRotation(ct, 1.0f, 5.0f, 10, 90.0f, true).SetDelay(0.5f).SetOwner(this).OnStart([] {
        Application::Vibrate();
      });
    if (boss.isLookAt && boss.lookAtTarget) Tween::LookAt(ct, boss.lookAtTarget->position(), 2.0f).SetOwner(this);
  }

  // With d = 8.5 the fade starts at 3.4 real seconds and the camera jumps at 3.4 + 0.85 = 4.25.
  // EndEntrance is due after 3.825 game seconds, which at speed 0.85 is 4.5 real seconds, so the
  // second view shows for about 0.25 s.
  Tween::DelayedCall(
      0.4f * d,
      [this, index, d] {
        if (GameplayController* now = GameplayController::Instance()) now->Part<LevelEnd>().FadeInFadeOut(0.2f * d);
        Boss& b = bosses[static_cast<size_t>(index)];
        // A single camera position leaves no second view to jump to.
        if (b.cameraTransforms.size() == 1) return;
        Tween::DelayedCall(
            0.1f * d,
            [this, index] {
              Boss& later = bosses[static_cast<size_t>(index)];
              Camera* c = later.cutsceneObject ? later.cutsceneObject->GetComponentInChildren<Camera>(true) : nullptr;
              if (!c || later.cameraTransforms.size() < 2 || !later.cameraTransforms[1]) return;
              c->transform().SetPosition(later.cameraTransforms[1]->position());
              c->transform().SetRotation(later.cameraTransforms[1]->rotation());
            },
            true, this);
      },
      true, this);

  if (boss.cutsceneObject) boss.cutsceneObject->SetActive(true);
  // Kept so that EndEntrance can switch it back on if the controller is gone by then.
  Ref<Camera> formCamera(gc ? gc->GetCurrentCamera(gc->currentPlayerType) : nullptr);
  if (formCamera) formCamera->SetEnabled(false);
  if (gc) gc->Part<HudView>().GameplayUI(false, Time::deltaTime());

  // Game time: at the slowed speed this is longer in real seconds.
  Tween::DelayedCall(
      0.45f * d, [this, index, formCamera] { EndEntrance(static_cast<size_t>(index), formCamera); }, false, this);

  // Counted at once: the fighter itself comes at the end of the entrance.
  SpawnController::CountNewEnemy();
}

void EnemyBoss::EndEntrance(size_t index, Ref<Camera> formCamera) {
  Boss& boss = bosses[index];
  GameplayController* gc = GameplayController::Instance();
  if (boss.cutsceneObject) boss.cutsceneObject->SetActive(false);
  // Created without counting, since BeginCutscene has already counted this enemy.
  if (boss.realObjectTemplate) {
    Transform* at = boss.SpawnerPosition.get();
    GameObject& fighter =
        gameObject().engine().Instantiate(boss.realObjectTemplate, at ? at->position() : Vec3(0.0f),
                                          at ? at->rotation() : Identity(), SpawnController::EnemyParent());
    latestBoss_ = Ref<GameObject>(&fighter);
    // Takes over from the wave's placeholder; BossEncounter compares this place with latestBoss
    // when it clears up at 25 s.
    if (gc) gc->Part<LevelTargets>().SetBossEnemy(latestBoss_.get());
  }
  // The form may have changed during the cutscene: the camera of the form played now comes on.
  Camera* now = gc ? gc->GetCurrentCamera(gc->currentPlayerType) : formCamera.get();
  // A level decided or lost meanwhile keeps the views, the HUD and the speed its end set.
  const bool over = gc && (gc->phase.finished() || gc->phase.playerDown());
  if (!over) {
    if (now) now->SetEnabled(true);
    if (gc) gc->Part<HudView>().GameplayUI(true, Time::deltaTime());
    Time::SetTimeScale(1.0f);
    Time::SetFixedDeltaTime(kFixedStep);
  }
  // Runs even when the level is over, because BeginCutscene started the cutscene in any case.
  if (CutsceneUI* cut = CutsceneUI::Instance()) cut->EndCutscene();
}

}  // namespace mech
