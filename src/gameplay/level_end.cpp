/*
 * Carries a level from its deciding kill, or its loss, to the window that closes it. LastBullet
 * slows time, switches the cameras off and films the kill with one of two shots; both lead to
 * ShowTransformationOnComplete, which reaches LevelComplete directly or through the return to
 * robot form. LevelComplete and LevelFail each pass a phase gate, then meet in LevelEndManager,
 * which shows the window and almost stops time. The steps are chained by delayed calls that run on
 * real time, because the game's own clock is slowed or frozen along the way.
 */
#include "gameplay/level_end.h"

#include <algorithm>
#include <string>

#include "ads/ads_utility.h"
#include "foundation/event_manager.h"
#include "foundation/pref_keys.h"
#include "gameplay/form_transformation.h"
#include "gameplay/hud_view.h"
#include "gameplay/level_analytics.h"
#include "gameplay/level_targets.h"
#include "gameplay/mode_level.h"
#include "gameplay/player_forms.h"
#include "platform/anim/animator.h"
#include "platform/anim/humanoid.h"
#include "platform/kits/weapons/weapon_launcher.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/render/camera.h"
#include "platform/store/prefs.h"
#include "platform/tween/tween.h"
#include "player/bullet.h"
#include "player/player_controller.h"
#include "world/patrol.h"
#include "world/spawn_controller.h"

namespace mech {
namespace {

constexpr float kSlowMotion = 0.1f;
constexpr float kFixedStep = 0.02f;
constexpr float kCloseUpRange = 10.0f;
constexpr float kCloseUpSeconds = 4.0f;
constexpr float kSlowMotionSeconds = 7.0f;
constexpr float kBannerAfter = 6.0f;
constexpr float kWindowAfterBanner = 5.0f;
constexpr float kFailWindowAfter = 2.0f;
constexpr float kAdvertAfterWindow = 0.5f;
constexpr float kLevelEndTimeScale = 0.0001f;
// Where the close-up camera sits in the frame of the enemy's spine: low, in front and to one
// side, looking back up at the falling body.
const Vec3 kCloseUpOffset{-2.5f, -1.0f, 7.25f};
const Vec3 kCloseUpEuler{-12.0f, 158.0f, -2.0f};
// A vehicle has no spine: the same pose is taken from its root, lifted by a soldier's spine
// height so that the camera stays just over the ground.
constexpr float kSpineHeight = 1.1f;
constexpr float kCloseUpMinHeight = 0.5f;

// Switches off the parent object, so whatever hangs under it goes in one step; a scene without a
// spawner or parent is left as it is.
void HideEnemies() {
  if (SpawnController* sc = SpawnController::Instance(); sc && sc->spawnModel && sc->spawnModel->TargetParent)
    sc->spawnModel->TargetParent->SetActive(false);
}

void PlayRandomLine(GameplayModel& m, const std::vector<AudioClipPtr>& lines) {
  if (!lines.empty() && m.VoiceOverSource) m.VoiceOverSource->PlayOneShot(Random::Element(lines));
}

// The bone a humanoid enemy is filmed from: its animator's spine, or on a model without an
// animator the part that plays the spine by the usual names.
Transform* FindSpine(GameObject& enemy) {
  if (auto* animator = enemy.GetComponentInChildren<Animator>(true))
    if (Transform* bone = animator->GetBoneTransform(HumanBodyBones::Spine)) return bone;
  // Reached also when there is an animator but it has no spine bone.
  for (const std::string& name : DefaultPartNames(HumanBodyBones::Spine))
    if (Transform* part = enemy.transform().FindDeep(name)) return part;
  // Null tells LastBulletCloseUp to take its pose from the enemy's root instead.
  return nullptr;
}

}  // namespace

void LevelEnd::Expose(ConcernBinder<LevelEnd>& b) {
  b.Field("currentBigBossDeathDuration", &LevelEnd::currentBigBossDeathDuration)
      .Field("currentLastBulletCamera", &LevelEnd::currentLastBulletCamera)
      .Op("LevelComplete", &LevelEnd::LevelComplete)
      .Op("LevelFail", &LevelEnd::LevelFail)
      .Op("FadeInFadeOut", &LevelEnd::FadeInFadeOut);
  b.ReadOnly("levelEndWindowShown", [](LevelEnd& e) { return e.levelEndWindowShown(); });
}

// ---------------------------------------------------------------- the last bullet

void LevelEnd::LastBullet(GameObject* enemy, const Vec3& hitPosition) {
  GameplayController& g = hub();
  GameplayModel& m = model();
  PlayerController* pc = g.currentPlayerController.get();
  // Without a controller the shot still plays, and the hit position stands in for the player's in
  // the distance test below.
  if (pc) {
    pc->gameObject().SetActive(false);
    for (auto& w : pc->Weapons)
      if (w) w->ShowAimingDisplay(false);
  }
  Part<HudView>().GameplayUI(false, Time::deltaTime());
  Time::SetTimeScale(kSlowMotion);
  // The physics step shrinks with the time scale, 0.1 * 0.02 = 0.002 s, so physics still runs 50
  // steps per real second and the slowed motion stays smooth.
  Time::SetFixedDeltaTime(kSlowMotion * kFixedStep);
  if (Camera* cam = g.GetCurrentCamera(g.currentPlayerType)) cam->SetEnabled(false);
  // Must come before either shot is set up, since this sweep takes in every camera it finds and
  // would switch off the shot's own.
  DisableCameras();

  Vec3 playerAt = pc ? pc->transform().position() : hitPosition;
  Vec3 enemyAt = enemy ? enemy->transform().position() : hitPosition;
  // The shot from afar needs more than 10 units of distance, a launch point and a bullet template;
  // at exactly 10 the kill is filmed up close. With neither player nor enemy both positions are
  // the hit position, so the distance is 0.
  if (glm::distance(playerAt, enemyAt) > kCloseUpRange && currentBulletSpawn && m.lastBulletTemplate) {
    LastBulletFromAfar(enemy, hitPosition);
  } else {
    // Also the way when the scene has no launch point: a kill far away is then filmed up close.
    if (glm::distance(playerAt, enemyAt) > kCloseUpRange)
      Log::Error("GameplayController: no launch point for the last bullet; filming the kill up close");
    LastBulletCloseUp(enemy, hitPosition);
  }
  // Keeps the filmed enemy from walking on out of the shot.
  if (enemy)
    if (auto* agent = enemy->GetComponent<NavMeshAgent>()) agent->Stop();
  // Normal time returns 7 real seconds after the kill. This has to fall before the level-end
  // window freezes time, or it would lift the freeze: after a close-up the window comes at 4 + 6 +
  // 5 = 15 s at the earliest.
  Tween::DelayedCall(
      kSlowMotionSeconds,
      [] {
        Time::SetTimeScale(1.0f);
        Time::SetFixedDeltaTime(kFixedStep);
      },
      true, this);
}

void LevelEnd::LastBulletFromAfar(GameObject* enemy, const Vec3& hitPosition) {
  Transform& spawn = *currentBulletSpawn;
  GameObject& shot = gameObject().engine().Instantiate(model().lastBulletTemplate, spawn.position(), spawn.rotation());
  Bullet* bullet = shot.GetComponentInChildren<Bullet>(true);
  if (bullet) {
    // The bullet is given a point 2.5 units above the hit as its target position.
    bullet->SetAttributes(enemy, hitPosition + Vec3(0.0f, 2.5f, 0.0f));
    // A bullet without a camera clears the reference, so it doesn't keep pointing at an earlier
    // shot's camera.
    currentLastBulletCamera = bullet->cam ? Ref<GameObject>(&bullet->cam->gameObject()) : Ref<GameObject>();
  }
  Ref<GameObject> shotRef(&shot);
  // The length of this shot comes from a public field that is 0 by default, so it should be set
  // before LastBullet is called; at 0 the win sequence follows with no pause for the shot.
  Tween::DelayedCall(
      currentBigBossDeathDuration,
      [this, shotRef] {
        // The shot may already be gone when the timer fires, so the reference is tested first.
        if (shotRef) gameObject().engine().Destroy(shotRef.get());
        ShowTransformationOnComplete();
      },
      true, this);
}

// A soldier is filmed from its spine and killed here. A vehicle (no spine, no soldier mind) is
// filmed from its root in the same pose and left to its own death, which its health pool already
// runs; a deciding enemy already gone is filmed where the killing hit landed.
void LevelEnd::LastBulletCloseUp(GameObject* enemy, const Vec3& hitPosition) {
  Engine& engine = gameObject().engine();
  GameObject& view = engine.CreateObject("LastBulletCloseUp");
  Camera& cam = view.AddComponent<Camera>();
  cam.farClipPlane = hub().farClipPlane;
  cam.nearClipPlane = 0.05f;
  cam.depth = 5.0f;
  Transform* spine = enemy ? FindSpine(*enemy) : nullptr;
  if (spine) {
    // The camera is a child of the spine only while its pose is worked out: offset and angles are
    // set in the bone's own frame, then the camera is detached further down.
    view.transform().SetParent(spine, false);
    view.transform().SetLocalPosition(kCloseUpOffset);
  } else {
    Transform* root = enemy ? &enemy->transform() : nullptr;
    if (root) view.transform().SetParent(root, false);
    // With no enemy the view has no parent, so its local position is a world position and the hit
    // point is added in. With a root, the height comes to -1.0 + 1.1 = 0.1 above it.
    view.transform().SetLocalPosition((root ? Vec3(0.0f) : hitPosition) + kCloseUpOffset +
                                      Vec3(0.0f, kSpineHeight, 0.0f));
  }
  view.transform().SetLocalEulerAngles(kCloseUpEuler);
  // Detaching keeps the world pose, so the camera stays put while the body falls instead of being
  // dragged along with the bone.
  view.transform().SetParent(nullptr, true);
  // The pose puts the camera about at the enemy's feet; a kerb or a slope there would fill the
  // view, so it is kept a little over the ground the enemy stands on.
  if (enemy) {
    Vec3 at = view.transform().position();
    // For an upright vehicle root at height 3 the pose gives 3.1, which is raised here to 3.5. A
    // camera already higher keeps its height.
    at.y = std::max(at.y, enemy->transform().position().y + kCloseUpMinHeight);
    view.transform().SetPosition(at);
  }
  currentLastBulletCamera = Ref<GameObject>(&view);
  // The soldier dies only after the camera pose has been taken from its spine.
  if (enemy)
    if (auto* soldier = enemy->GetComponent<Patrol>()) soldier->Death();
  Vec3 enemyAt = enemy ? enemy->transform().position() : hitPosition;
  // The camera turns towards the enemy's root over one second, on real time so that slow motion
  // doesn't stretch the turn.
  Tween::LookAt(view.transform(), enemyAt, 1.0f).SetUpdate(true);
  Ref<GameObject> viewRef(&view);
  Tween::DelayedCall(
      kCloseUpSeconds,
      [this, viewRef] {
        if (viewRef) gameObject().engine().Destroy(viewRef.get());
        ShowTransformationOnComplete();
      },
      true, this);
}

void LevelEnd::DisableCameras() {
  for (Camera* cam : gameObject().engine().FindObjectsOfType<Camera>()) cam->SetEnabled(false);
}

// Narrower than DisableCameras: only the cameras of the four forms go off, and other cameras in
// the scene are left alone.
void LevelEnd::TurnOffCameras() {
  for (PlayerType t : {PlayerType::Animal, PlayerType::Car, PlayerType::Robot, PlayerType::Flying})
    if (Camera* cam = hub().GetCurrentCamera(t)) cam->SetEnabled(false);
}

// ---------------------------------------------------------------- the level-won sequence

void LevelEnd::ShowTransformationOnComplete() {
  // Listeners hear of the end before the phase becomes Won, which happens later in LevelComplete.
  EventManager::DoFireGameEndEvent();
  TurnOffCameras();
  GameplayController& g = hub();
  if (g.currentPlayerType == PlayerType::Robot) {
    LevelComplete();
    return;
  }
  // Read before MakeMeARobot is called, while the form being left is still the current one.
  float d = g.currentPlayerController ? g.currentPlayerController->GetTransformationDuration(PlayerType::Robot) : 0.0f;
  // The fade starts a quarter second before the transformation is over and LevelComplete follows
  // half a second after that. A 2 s transformation fades at 1.75 s and completes at 2.25 s.
  Tween::DelayedCall(
      d - 0.25f, [this] { FadeLevelComplete(); }, true, this);
  Part<FormTransformation>().MakeMeARobot();
}

void LevelEnd::FadeLevelComplete() {
  FadeInFadeOut(1.0f);
  Tween::DelayedCall(
      0.5f, [this] { LevelComplete(); }, true, this);
}

void LevelEnd::FadeInFadeOut(float duration) {
  if (!hasModel() || !model().FadeImage) return;
  Tween::Fade(*model().FadeImage, 0.0f, duration).SetUpdate(true).SetOwner(this);
}

void LevelEnd::LevelComplete() {
  GameplayController& g = hub();
  // The gate lets one end through per level. A second call, or a win after a failure, returns
  // here, so coins, analytics and the unlock can't be applied twice.
  if (!g.phase.Enter(LevelPhase::Won)) return;
  GameplayModel& m = model();
  HideEnemies();
  Part<LevelTargets>().AddCoins(1000, false);
  if (const ModeModel* mode = g.currentMode()) {
    const LevelModel* level = g.currentLevelController ? g.currentLevelController->levelModel.get() : nullptr;
    // A level without a form list is reported as played by the robot.
    PlayerType first = level && !level->players.empty() ? level->players.front() : PlayerType::Robot;
    level_analytics::Completed(mode->analytics, g.currentLevelID, first);
  }
  PlayRandomLine(m, m.SuccessVoiceOvers);
  Part<HudView>().GameplayUI(false, Time::deltaTime());
  DancingRobots();
  // Only finishing the newest level opens another; replaying an earlier one unlocks nothing.
  const std::string unlockKey = keys::UnlockedLevels(g.currentModeID);
  int unlocked = Prefs::GetInt(unlockKey, keys::kUnlockedLevelsAbsent);
  // Ids count from 0 and the stored value is a number of levels: with 5 unlocked, finishing id 4
  // stores 6, while replaying id 2 gives 3 and changes nothing. It is written now, so leaving
  // during the celebration doesn't lose it.
  if (g.currentLevelID + 1 == unlocked) Prefs::SetInt(unlockKey, unlocked + 1);
  Log::Info("Level complete");
  Tween::DelayedCall(
      kBannerAfter,
      [this] {
        // The id counts from 0, so level id 0 is announced as LEVEL 1.
        GameplayModel& gm = model();
        if (gm.YouWonCongratulateText)
          gm.YouWonCongratulateText->text = "LEVEL " + std::to_string(hub().currentLevelID + 1);
        if (gm.UILevelCongrats) gm.UILevelCongrats->SetActive(true);
        FadeInFadeOut(0.1f);
        Tween::DelayedCall(
            kWindowAfterBanner,
            [this] {
              GameplayModel& wm = model();
              if (wm.UILevelCongrats) wm.UILevelCongrats->SetActive(false);
              // Any of the robots may have been the dancer, so all are switched off.
              for (auto& robot : wm.DancingRobots)
                if (robot) robot->SetActive(false);
              // The total is read when the window opens, not when the level was won.
              if (wm.LCT) wm.LCT->text = std::to_string(Prefs::GetInt(keys::kCoins, keys::kCoinsAbsent));
              if (wm.LevelCoinsText) wm.LevelCoinsText->text = "+" + std::to_string(Part<LevelTargets>().coinsEarned);
              LevelEndManager(wm.UILevelComplete.get());
            },
            true, this);
      },
      true, this);
}

void LevelEnd::DancingRobots() {
  GameplayModel& m = model();
  if (m.Music) m.Music->Stop();
  if (m.SuccessFX) m.SuccessFX->Play();
  FadeInFadeOut(0.2f);
  Tween::DelayedCall(
      0.1f,
      [this] {
        GameplayModel& gm = model();
        if (gm.DancingRobots.empty()) return;
        // The robot that was played celebrates; a stage without it sends one of the others.
        const int played = hub().currentPlayerID;
        // The range is checked before indexing: with three robots, id 2 takes the last one, while
        // 3 or -1 falls to a random pick. The empty list has already returned above.
        GameObject* dancer = played >= 0 && played < static_cast<int>(gm.DancingRobots.size())
                                 ? gm.DancingRobots[static_cast<size_t>(played)].get()
                                 : Random::Element(gm.DancingRobots).get();
        // The chosen slot can be empty; then nobody dances, but the cameras below are still set
        // up.
        if (dancer) {
          dancer->SetActive(true);
          if (Camera* cam = dancer->GetComponentInChildren<Camera>(true)) {
            // Vibration and slam particle hang on the start of the shake, so the three begin
            // together, 0.8 s after the robot appears.
            Tween::ShakeRotation(cam->transform(), 0.5f, 3.0f, 10, 90.0f, true)
                .SetDelay(0.8f)
                .SetOwner(this)
                .OnStart([this] {
                  Application::Vibrate();
                  if (model().FinalGroundSlamParticle) model().FinalGroundSlamParticle->SetActive(true);
                });
          }
        }
        for (auto& robot : gm.DancingRobots)
          if (robot)
            for (Camera* cam : robot->GetComponentsInChildren<Camera>(true)) cam->farClipPlane = hub().farClipPlane;
      },
      true, this);
}

// ---------------------------------------------------------------- level fail

void LevelEnd::LevelFail() {
  // Fails only a level that hasn't ended, so a failure arriving after a win is dropped.
  if (!hub().phase.Enter(LevelPhase::Failed)) return;
  level_analytics::Failed(hub().currentLevelID);
  Log::Info("Level failed");
  Tween::DelayedCall(
      kFailWindowAfter,
      [this] {
        GameplayModel& m = model();
        PlayRandomLine(m, m.FailVoiceOvers);
        if (m.FailureFX) m.FailureFX->Play();
        HideEnemies();
        if (m.LFT) m.LFT->text = std::to_string(Prefs::GetInt(keys::kCoins, keys::kCoinsAbsent));
        LevelEndManager(m.UILevelFail.get());
      },
      true, this);
}

void LevelEnd::LevelEndManager(GameObject* levelEndWindow) {
  // At the window's time scale, half a second of game time would last 5000 real seconds, so the
  // advert waits on real time.
  Tween::DelayedCall(
      kAdvertAfterWindow,
      [] {
        AdsUtility::hideBanner();
        AdsUtility::showBigBanner(BigBannerPosition::Right, false);
        AdsUtility::showAd(false);
      },
      true, this);
  if (levelEndWindow) levelEndWindow->SetActive(true);
  // Set, and time frozen, even when the scene has no window object.
  levelEndWindowShown_ = true;
  // Nothing here restores the scale; LevelFlow::SetVariables sets it back to 1 when a level is
  // next set up.
  Time::SetTimeScale(kLevelEndTimeScale);
}

}  // namespace mech
