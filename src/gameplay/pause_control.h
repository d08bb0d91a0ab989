#pragma once
// Pausing the level: the pause window over a world at 0.0001 speed, muted voice lines, the big
// banner and an interstitial, the HUD hidden; and resuming from it. Escape toggles it on a
// desktop (and the HUD's pause button presses Escape).
#include "gameplay/gameplay_concern.h"

namespace mech {

class SettingsWindow;

class PauseControl : public GameplayConcern {
  MECH_COMPONENT(PauseControl, GameplayConcern)

 public:
  bool isPaused = false;

  void Pause();
  void Resume();
  // Only a level in play pauses: not the loading screen, the objective card, the advert
  // countdown or a level that is ending, whose windows hold the world still themselves.
  bool CanPause() const;
  // The settings window over the pause window (Escape then closes the settings, not the pause).
  void OpenSettings();
  // The settings window closed: the pause window's big banner returns while still paused.
  void SettingsClosed();

  void Update() override;
  static void Expose(ConcernBinder<PauseControl>& b);

 private:
  SettingsWindow* settingsWindow() const;
};

}  // namespace mech
