// The level's phase moves one way, and its flags tell the path the level took to where it is.
#include "gameplay/level_phase.h"

#include <gtest/gtest.h>

#include <vector>

namespace mech {
namespace {

// The field order is a contract: Of() and the rows of the table below fill this struct by
// position. With five bools in a row, a swap would still compile and only compare the wrong flags.
struct Flags {
  bool started, lastTarget, finished, playerDown, ended;
  bool operator==(const Flags&) const = default;
};

Flags Of(const LevelPhaseState& s) { return {s.started(), s.onLastTarget(), s.finished(), s.playerDown(), s.ended()}; }

TEST(LevelPhase, EachPathEndsWithItsOwnFlags) {
  using P = LevelPhase;
  struct Case {
    const char* path;
    std::vector<P> steps;
    P phase;
    Flags flags;
  };
  const Case cases[] = {
      {"won on the last bullet",
       {P::Objective, P::Playing, P::LastTarget, P::LastBullet, P::Won},
       P::Won,
       {true, true, true, false, true}},
      {"a one-target level skips the last target",
       {P::Objective, P::Playing, P::LastBullet, P::Won},
       P::Won,
       {true, false, true, false, true}},
      {"checkpoints won without a last bullet",
       {P::Objective, P::Playing, P::Won},
       P::Won,
       {true, false, false, false, true}},
      {"down on the last target, then failed",
       {P::Objective, P::Playing, P::LastTarget, P::PlayerDown, P::Failed},
       P::Failed,
       {true, true, false, true, true}},
      {"no way back",
       {P::Objective, P::Playing, P::LastTarget, P::Playing, P::Objective},
       P::LastTarget,
       {true, true, false, false, false}},
      {"one end only",
       {P::Objective, P::Playing, P::Won, P::Failed, P::PlayerDown},
       P::Won,
       {true, false, false, false, true}},
      {"never started", {P::Objective, P::Won}, P::Won, {false, false, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LevelPhaseState s;
    // Enter's result is dropped because some rows hold steps that must be refused. In "no way
    // back" the level stands at LastTarget, so the later Playing and Objective change nothing.
    for (P p : c.steps) s.Enter(p);
    EXPECT_EQ(s.current(), c.phase);
    EXPECT_EQ(Of(s), c.flags);
  }
}

TEST(LevelPhase, SettingAPhaseForgetsThePhasesAfterIt) {
  LevelPhaseState s;
  for (LevelPhase p : {LevelPhase::Playing, LevelPhase::LastTarget, LevelPhase::LastBullet, LevelPhase::Won})
    s.Enter(p);
  // Set may go back where Enter may not. It also drops the flags of the later phases, so of the
  // four phases entered above only started is left.
  s.Set(LevelPhase::Playing);
  EXPECT_EQ(s.current(), LevelPhase::Playing);
  EXPECT_EQ(Of(s), (Flags{true, false, false, false, false}));
  // Being accepted again shows that LastTarget was really forgotten and not just hidden from the
  // flags.
  EXPECT_TRUE(s.Enter(LevelPhase::LastTarget));
}

}  // namespace
}  // namespace mech
