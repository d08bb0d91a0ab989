/*
 * Keeps the current phase together with a bit for each phase passed, so that moving on, jumping
 * and setting single flags agree on one state.
 */
#include "gameplay/level_phase.h"

namespace mech {

bool LevelPhaseState::Enter(LevelPhase next) {
  if (ended() || next <= current_) return false;
  current_ = next;
  passed_ |= Bit(next);
  return true;
}

void LevelPhaseState::Set(LevelPhase phase) {
  // Bit(phase) - 1 masks the phases before it: for Playing, bit 4, the mask 3 keeps Loading and
  // Objective if they were passed.
  passed_ = (passed_ & (Bit(phase) - 1)) | Bit(phase);
  current_ = phase;
}

LevelPhase LevelPhaseState::LatestPassedBelow(LevelPhase p) const {
  for (int i = static_cast<int>(p) - 1; i > 0; i--)
    if (Reached(static_cast<LevelPhase>(i))) return static_cast<LevelPhase>(i);
  return LevelPhase::Loading;
}

void LevelPhaseState::SetReached(LevelPhase p, bool on) {
  const bool ending = p == LevelPhase::Won || p == LevelPhase::Failed;
  if (on) {
    if (Reached(p)) return;
    if (ending && ended()) return;  // one end per level
    passed_ |= Bit(p);
    // After an end, another phase can still be marked as passed, but the current one stays.
    if (p > current_ && (ending || !ended())) current_ = p;
    return;
  }
  passed_ &= ~Bit(p);
  if (current_ == p) current_ = LatestPassedBelow(p);
  // The ends are not a path to resume from.
  if (current_ == LevelPhase::Won || current_ == LevelPhase::Failed) current_ = LatestPassedBelow(current_);
}

void LevelPhaseState::SetEnded(bool on) {
  if (on == ended()) return;
  if (on)
    Enter(playerDown() ? LevelPhase::Failed : LevelPhase::Won);
  else
    SetReached(current_, false);
}

}  // namespace mech
