/*
 * Stops and restarts a level by slowing time, swapping banners and hiding the HUD. Update turns
 * Escape into Pause or Resume, and both are also bound as operations, so each checks its own state
 * first. isPaused is the shared flag: it gates the settings window and decides whether the big
 * banner returns when that window closes.
 */
#include "gameplay/pause_control.h"

#include "ads/ads_utility.h"
#include "foundation/event_manager.h"
#include "gameplay/endless_adverts.h"
#include "gameplay/help_overlay.h"
#include "gameplay/hud_view.h"
#include "platform/input/touch_controls.h"
#include "settings/settings_model.h"
#include "settings/settings_window.h"

namespace mech {

namespace {
// Not zero, so game time still creeps: one game second lasts 10,000 real ones. PlayCursor treats
// any scale up to 0.01 as stopped.
constexpr float kPauseTimeScale = 0.0001f;
}  // namespace

void PauseControl::Expose(ConcernBinder<PauseControl>& b) {
  b.Field("isPaused", &PauseControl::isPaused)
      .Op("Pause", &PauseControl::Pause)
      .Op("Resume", &PauseControl::Resume)
      .Op("OpenSettings", &PauseControl::OpenSettings);
}

// Searches the scene on each call and takes the first settings model that has a window; null when
// there is none.
SettingsWindow* PauseControl::settingsWindow() const {
  for (SettingsModel* m : gameObject().engine().FindObjectsOfType<SettingsModel>())
    if (m->window) return m->window.get();
  return nullptr;
}

void PauseControl::OpenSettings() {
  SettingsWindow* w = settingsWindow();
  if (!isPaused || !w || w->isOpen()) return;
  if (hasModel() && model().ButtonClick) model().ButtonClick->Play();
  // The big banner stands where the window needs the room; it comes back when the window closes.
  AdsUtility::hideBigBanner();
  w->Open();
}

void PauseControl::SettingsClosed() {
  if (isPaused) AdsUtility::showBigBanner(BigBannerPosition::Right, false);
}

bool PauseControl::CanPause() const {
  if (!hasModel() || isPaused) return false;
  const LevelPhaseState& phase = hub().phase;
  LevelPhase p = phase.current();
  // LastTarget is still play, so it can be paused; the ending phases cannot.
  if (p != LevelPhase::Playing && p != LevelPhase::LastTarget) return false;
  if (Part<EndlessAdverts>().panelPending()) return false;
  return !(model().UIAdLoading && model().UIAdLoading->activeInHierarchy());
}

void PauseControl::Pause() {
  // Checked again here because Pause can be called without going through Update.
  if (!CanPause()) return;
  GameplayModel& m = model();
  isPaused = true;
  if (m.ButtonClick) m.ButtonClick->Play();
  SetActive(m.UIPause, true);
  if (m.VoiceOverSource) m.VoiceOverSource->mute = true;
  Time::SetTimeScale(kPauseTimeScale);
  AdsUtility::hideBanner();
  AdsUtility::showBigBanner(BigBannerPosition::Right, false);
  AdsUtility::showAd(false);
  // On real time: a game-time fade of one frame would take minutes at the pause's time scale.
  Part<HudView>().GameplayUI(false, Time::unscaledDeltaTime(), true);
  // Fired last, so listeners find the flag, the time scale and the windows already changed.
  EventManager::DoFireGamePauseEvent();
}

void PauseControl::Resume() {
  if (!hasModel() || !isPaused) return;
  GameplayModel& m = model();
  // Cleared before the settings window closes, so a SettingsClosed call that follows does not
  // bring the big banner back.
  isPaused = false;
  if (SettingsWindow* w = settingsWindow()) w->Close();
  AdsUtility::hideBigBanner();
  AdsUtility::showBanner();
  if (m.VoiceOverSource) m.VoiceOverSource->mute = false;
  if (m.ButtonClick) m.ButtonClick->Play();
  SetActive(m.UIPause, false);
  // Goes back to full speed, not to a scale saved by Pause.
  Time::SetTimeScale(1.0f);
  Part<HudView>().GameplayUI(true, 2.0f);
  EventManager::DoFireGameResumeEvent();
}

void PauseControl::Update() {
  if (CutsceneRunning()) return;
  // An open settings window gets Escape before the pause does; otherwise one press would close
  // both.
  if (!TouchControls::GetKeyDown("Escape") || !hasModel() || SettingsWindow::TakesEscape()) return;
  if (HelpOverlay::TakesEscape()) return;  // Escape closes the help first
  if (isPaused) {
    Resume();
  } else if (CanPause()) {
    // Played on this path only; a direct call to Pause is without the voice line.
    if (model().PauseVoiceOvers) model().PauseVoiceOvers->Play();
    Pause();
  }
}

}  // namespace mech
