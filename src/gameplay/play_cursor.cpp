/*
 * Decides each frame whether play should hold the mouse pointer and passes the answer to
 * CursorCapture. The time scale is tested first, then the level's phase and pause flag, unless no
 * level is needed.
 */
#include "gameplay/play_cursor.h"

#include "gameplay/gameplay_controller.h"
#include "gameplay/pause_control.h"
#include "platform/core/binding_json.h"
#include "platform/input/cursor_capture.h"

namespace mech {

bool PlayCursor::Wants() const {
  // The frozen time scales (0.0001 and below) all mean a window or an advert has the screen.
  if (Time::timeScale() <= 0.01f) return false;
  if (!needsLevelInPlay) return true;
  GameplayController* gc = GameplayController::Instance();
  if (!gc) return false;
  LevelPhase p = gc->phase.current();
  return (p == LevelPhase::Playing || p == LevelPhase::LastTarget) && !gc->Part<PauseControl>().isPaused;
}

void PlayCursor::Update() { CursorCapture::SetWanted(Wants()); }

// Update no longer runs once disabled, so the last request has to be withdrawn here.
void PlayCursor::OnDisable() { CursorCapture::SetWanted(false); }

void PlayCursor::Bind(TypeBinder<PlayCursor>& b) {
  b.Field("needsLevelInPlay", &PlayCursor::needsLevelInPlay)
      .ReadOnly("wanted", [](PlayCursor&) { return CursorCapture::wanted(); })
      .ReadOnly("captured", [](PlayCursor&) { return CursorCapture::captured(); });
}

}  // namespace mech
