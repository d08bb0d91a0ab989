#pragma once
// Where a level stands, as one state that only moves forward. The flags scripts and callers read
// (`gameStarted`, `isLastEnemy`, `isFinished`, `isPlayerDead`, `isLevelEnd`) are views of the
// phases the level has passed through: a level won on its only kill finished without ever being
// on its last target.
#include <cstdint>

#include "platform/core/binding.h"

namespace mech {

enum class LevelPhase {
  Loading,     // the loading screen, before the objective
  Objective,   // the objective card, the world frozen until the player starts
  Playing,     // targets to take
  LastTarget,  // one target left: the boss wave is called
  LastBullet,  // the deciding kill in slow motion, the win on its way
  PlayerDown,  // the player's form destroyed, the failure on its way
  Won,
  Failed,
};

class LevelPhaseState {
 public:
  LevelPhase current() const { return current_; }
  bool Reached(LevelPhase p) const { return (passed_ & Bit(p)) != 0; }
  bool ended() const { return current_ == LevelPhase::Won || current_ == LevelPhase::Failed; }
  bool started() const { return Reached(LevelPhase::Playing); }
  bool onLastTarget() const { return Reached(LevelPhase::LastTarget); }
  bool finished() const { return Reached(LevelPhase::LastBullet); }
  bool playerDown() const { return Reached(LevelPhase::PlayerDown); }

  // Moves on: never back, and an ended level stays ended. Returns whether the phase changed.
  bool Enter(LevelPhase next);
  // Puts the level in any phase, back or forth, forgetting the phases after it (scripts set it).
  void Set(LevelPhase phase);
  // A flag set from outside: passing through `p` is added to (or taken from) the level's path.
  void SetReached(LevelPhase p, bool on);
  // The end as a flag: won, or failed once the player is down; unset, play resumes where it ended.
  void SetEnded(bool on);

 private:
  static uint32_t Bit(LevelPhase p) { return 1u << static_cast<unsigned>(p); }
  LevelPhase LatestPassedBelow(LevelPhase p) const;
  LevelPhase current_ = LevelPhase::Loading;
  uint32_t passed_ = Bit(LevelPhase::Loading);
};

}  // namespace mech

MECH_ENUM_NAMES(mech::LevelPhase, "Loading", "Objective", "Playing", "LastTarget", "LastBullet", "PlayerDown", "Won",
                "Failed")
