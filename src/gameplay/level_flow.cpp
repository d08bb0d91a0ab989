/*
 * Brings a level from scene load to play. OnEnable shows the loading screen, reads the stored
 * choices and checks them against the scene's data; two seconds later AfterLoading shows the
 * objective card and calls for the player's form, and StartGame sets play going. A fault found on
 * the way is kept in setupError_, which the later steps test before they touch the level. Time is
 * almost stopped while the card is up, so its waits count real seconds.
 */
#include "gameplay/level_flow.h"

#include "ads/ads_utility.h"
#include "foundation/pref_keys.h"
#include "gameplay/fire_control.h"
#include "gameplay/hud_view.h"
#include "gameplay/level_analytics.h"
#include "gameplay/level_targets.h"
#include "gameplay/mode_level.h"
#include "gameplay/player_forms.h"
#include "platform/audio/audio_listener.h"
#include "platform/input/touch_controls.h"
#include "platform/render/camera.h"
#include "platform/store/prefs.h"
#include "platform/tween/tween.h"
#include "player/player_controller.h"
#include "ui_motion/tw_multistrings_random_text.h"
#include "ui_motion/type_writer.h"
#include "world/spawn_controller.h"

namespace mech {
void LevelFlow::Expose(ConcernBinder<LevelFlow>& b) {
  b.Op("StartGame", &LevelFlow::StartGame);
  b.ReadOnly("setupError", [](LevelFlow& f) { return f.setupError(); });
}

// Records the reason for setupError() and logs it. The false it returns is not used by the callers
// here, which return by themselves.
bool LevelFlow::SetupBroken(const std::string& why) {
  setupError_ = why;
  Log::Error("GameplayController: the gameplay scene is broken: " + why);
  return false;
}

void LevelFlow::OnEnable() {
  if (!hasModel()) {
    SetupBroken("no gameplay model");
    return;
  }
  GameplayController& g = hub();
  GameplayModel& m = model();
  SetActive(m.UILoading, true);
  // Scheduled before the checks, so the loading screen is taken down even when the set-up fails.
  Tween::DelayedCall(
      2.0f, [this] { StartSequence(AfterLoading()); }, true, this);
  SetQuality();
  // Must run before SetLevel: it reads the mode and level ids passed below and fills the form
  // lists that SetLevel checks.
  SetVariables();
  SetLevel(g.currentModeID, g.currentLevelID);
  // Past this point the level, its model and at least one form are known to exist, so they are
  // used without further tests.
  if (!setupError_.empty()) return;
  LevelModel* level = g.currentLevelController->levelModel.get();
  if (!level->offersGrabAndAirRaid) {
    SetActive(m.GrabEnemy, false);
    SetActive(m.AirRaid, false);
  }
  g.currentPlayerType = level->players.front();
  // The animal form has no grab button, even on a level that offers it.
  if (g.currentPlayerType == PlayerType::Animal) SetActive(m.GrabEnemy, false);
}

void LevelFlow::SetQuality() {
  GameplayController& g = hub();
  // The view distance grows with the device's memory: a reading of 4096 gives about 266 units.
  g.farClipPlane = static_cast<float>(Application::systemMemorySize()) * 0.065f;
  for (PlayerType t : {PlayerType::Robot, PlayerType::Car, PlayerType::Flying, PlayerType::Animal})
    if (Camera* cam = g.GetCurrentCamera(t)) cam->farClipPlane = g.farClipPlane;
}

void LevelFlow::SetVariables() {
  GameplayController& g = hub();
  Time::SetTimeScale(1.0f);
  Part<LevelTargets>().bossEnemyDead = true;
  g.currentModeID = Prefs::GetInt(keys::kModeId, 0);
  g.currentLevelID = Prefs::GetInt(keys::kLevelId, 0);
  g.currentPlayerID = Prefs::GetInt(keys::kPlayerId, 0);
  GameplayModel& m = model();
  // Emptied first, so enabling again doesn't list each form twice.
  m.players.clear();
  for (auto& pc : m.playersList)
    if (pc) m.players[pc->playerType].push_back(pc);
  Part<HudView>().RefreshCoinText();
}

void LevelFlow::SetLevel(int modeIndex, int levelIndex) {
  GameplayController& g = hub();
  GameplayModel& m = model();
  // Stored ids may not fit the scene, so the range is checked before the cast and the index; a
  // negative id would otherwise become a huge one.
  if (modeIndex < 0 || modeIndex >= static_cast<int>(m.modes.size()) || !m.modes[static_cast<size_t>(modeIndex)]) {
    SetupBroken("no mode " + std::to_string(modeIndex));
    return;
  }
  ModeController& mode = *m.modes[static_cast<size_t>(modeIndex)];
  if (levelIndex < 0 || levelIndex >= mode.GetLevelCount() || !mode.GetLevel(levelIndex)) {
    SetupBroken("mode " + std::to_string(modeIndex) + " has no level " + std::to_string(levelIndex));
    return;
  }
  LevelController* level = mode.GetLevel(levelIndex);
  if (!level->levelModel || level->levelModel->players.empty()) {
    SetupBroken("level " + std::to_string(levelIndex) + " lists no form");
    return;
  }
  // Each form the level lists must have at least one controller in the scene.
  for (PlayerType t : level->levelModel->players)
    if (m.players[t].empty()) {
      SetupBroken(std::string("level ") + std::to_string(levelIndex) + " needs a " + EnumName(t) + " form");
      return;
    }
  // The hub and the level object are touched only once every check has passed, so a broken set-up
  // never activates a level.
  g.currentLevelController = Ref<LevelController>(level);
  g.isEndless = level->levelModel->isEndless;
  level->gameObject().SetActive(true);
  if (mode.modeModel)
    level_analytics::Started(mode.modeModel->analytics, levelIndex, level->levelModel->players.front());
}

Sequence LevelFlow::AfterLoading() {
  GameplayModel& m = model();
  SetActive(m.UILoading, false);
  if (!setupError_.empty()) co_return;
  // Runs only while the stored flag is 0, and sets it to 1, so later loads skip the pause and go
  // straight to the objective.
  if (Prefs::GetInt(keys::kGameplayCutscene, 0) == 0) {
    AdsUtility::hideBigBanner();
    AdsUtility::showBanner();
    Prefs::SetInt(keys::kGameplayCutscene, 1);
    if (m.thirdPersonCamera)
      if (auto* listener = m.thirdPersonCamera->GetComponentInChildren<AudioListener>(true)) listener->SetEnabled(true);
    co_await WaitRealSeconds{0.2f};
    if (SpawnController* sc = SpawnController::Instance(); sc && sc->spawnModel && sc->spawnModel->TargetParent)
      sc->spawnModel->TargetParent->SetActive(true);
  }
  ShowObjective();
  Part<PlayerForms>().ChangePlayer();
}

void LevelFlow::ShowObjective() {
  hub().phase.Enter(LevelPhase::Objective);
  SetActive(model().UIObjective, true);
  // Freezes the world behind the card until StartGame sets the scale back to 1.
  Time::SetTimeScale(0.0001f);
  StartSequence(TypeObjectiveLater());
}

Sequence LevelFlow::TypeObjectiveLater() {
  // Real seconds are needed: at a scale of 0.0001, one second of game time would take 10000 real
  // ones.
  co_await WaitRealSeconds{1.0f};
  GameplayController& g = hub();
  GameplayModel& m = model();
  if (!g.currentLevelController || !m.ObjectiveText) co_return;
  const std::string& objective = g.currentLevelController->levelModel->levelObjective;
  m.ObjectiveText->text = objective;
  if (auto* reveal = m.ObjectiveText->GetComponent<TW_MultiStrings_RandomText>()) {
    reveal->ORIGINAL_TEXT = objective;
    reveal->StartTypewriter();
  }
  if (TypeWriter* tw = TypeWriter::Instance())
    tw->TypeText(m.ObjectiveText.get(), objective, 0.07f, m.TypeWriterFX.get());
}

void LevelFlow::StartGame() {
  GameplayController& g = hub();
  GameplayModel& m = model();
  if (m.ButtonClick) m.ButtonClick->Play();
  SetActive(m.UIObjective, false);
  if (m.Music) m.Music->Play();
  g.phase.Enter(LevelPhase::Playing);
  if (LevelController* level = LevelController::Instance(); level && level->levelModel) {
    PlayerType first = level->levelModel->players.front();
    // A level that opens as jet or car switches the robot's camera off; one that opens as robot or
    // animal leaves it alone.
    if (first == PlayerType::Flying || first == PlayerType::Car)
      if (Camera* cam = g.GetCurrentCamera(PlayerType::Robot)) cam->SetEnabled(false);
  }
  Time::SetTimeScale(1.0f);
  AdsUtility::hideBigBanner();
  AdsUtility::showBanner();
  // The player may start while the objective is still being typed, so the typing sound is
  // silenced.
  if (m.TypeWriterFX) m.TypeWriterFX->mute = true;
  Part<FireControl>().Slam();
  Part<HudView>().ShowAimingDisplays(true);
  if (!m.ObjectiveVoiceOvers.empty() && m.VoiceOverSource)
    m.VoiceOverSource->PlayOneShot(Random::Element(m.ObjectiveVoiceOvers));
}

}  // namespace mech
