// Many tweens in one update: values are worked out for whole runs of tweens at a time, so these
// check that what one tween does is still seen by the tweens after it, wherever it falls in a run.
#include <string>
#include <vector>

#include "tween_fixture.h"

namespace mech {
namespace {

class ManyTweens : public TweenTest {
 protected:
  // Endless moves of transforms of their own, to stand between the tweens a test looks at.
  void Fillers(int n) {
    for (int i = 0; i < n; i++) Tween::Move(NewTransform("Filler"), {1, 1, 1}, 1.0f).SetLoops(-1, LoopType::Yoyo);
  }
};

struct OrderCase {
  int before;   // tweens made before the first one looked at
  int between;  // and between the two
};

class LaterTweenWins : public ManyTweens, public ::testing::WithParamInterface<OrderCase> {};

// The move writes the whole position, y included; the later MoveY writes y alone, reading x as the
// move has just left it. In the right order the position carries both.
TEST_P(LaterTweenWins, WritesLandInTheOrderTheTweensWereMade) {
  Transform& t = NewTransform();
  Fillers(GetParam().before);
  Tween::Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
  Fillers(GetParam().between);
  Tween::MoveY(t, 5.0f, 1.0f).SetEase(Ease::Linear);
  for (int frame = 1; frame <= 5; frame++) {
    Run(0.1);
    ExpectVec3Near(t.position(), {frame * 1.0f, frame * 0.5f, 0});
  }
}

INSTANTIATE_TEST_SUITE_P(AnywhereInARun, LaterTweenWins,
                         ::testing::Values(OrderCase{0, 0}, OrderCase{0, 126}, OrderCase{126, 0}, OrderCase{127, 0},
                                           OrderCase{60, 400}, OrderCase{1000, 3}));

// Game code in the middle of an update (a caller's setter, an update action) sees this frame's
// values of the built-in tweens made before it.
TEST_F(ManyTweens, GameCodeSeesTheValuesTweensBeforeItHaveJustWritten) {
  Transform& t = NewTransform();
  Fillers(20);
  Tween::Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
  Fillers(20);
  std::vector<float> seenBySetter, seenByAction;
  Tween::To([] { return 0.0f; }, [&](float) { seenBySetter.push_back(t.position().x); }, 1.0f, 10.0f);
  Fillers(20);
  Tween::Move(NewTransform(), {1, 0, 0}, 10.0f).OnUpdate([&] { seenByAction.push_back(t.position().x); });
  Fillers(20);
  std::vector<float> written;
  for (int frame = 0; frame < 4; frame++) {
    Run(0.1);
    written.push_back(t.position().x);
  }
  EXPECT_EQ(seenBySetter, written);
  EXPECT_EQ(seenByAction, written);
}

struct KillCase {
  std::string name;
  bool victimFirst;  // the victim made before the tween whose action kills it
  bool byTarget;     // Tween::Kill(target) instead of the handle
};

class KilledMidUpdate : public ManyTweens, public ::testing::WithParamInterface<KillCase> {};

// A tween killed by an action in the middle of an update: made before the killer, it has moved
// this frame already; made after, it never moves again.
TEST_P(KilledMidUpdate, MovesThisFrameOnlyIfItCameFirst) {
  const KillCase& c = GetParam();
  Transform& victimTarget = NewTransform("Victim");
  Tween victim;
  auto makeVictim = [&] { victim = Tween::Move(victimTarget, {10, 0, 0}, 1.0f).SetEase(Ease::Linear); };
  auto makeKiller = [&] {
    Tween::DelayedCall(
        0.35f,
        [&] {
          if (c.byTarget)
            Tween::Kill(victimTarget);
          else
            victim.Kill();
        },
        false);
  };
  Fillers(50);
  if (c.victimFirst) makeVictim();
  Fillers(50);
  makeKiller();
  Fillers(50);
  if (!c.victimFirst) makeVictim();
  Fillers(50);
  Run(0.3);
  EXPECT_NEAR(victimTarget.position().x, 3.0f, 1e-4f);
  Run(0.1);  // the killer's frame
  EXPECT_NEAR(victimTarget.position().x, c.victimFirst ? 4.0f : 3.0f, 1e-4f);
  EXPECT_FALSE(victim.IsActive());
  Run(0.5);
  EXPECT_NEAR(victimTarget.position().x, c.victimFirst ? 4.0f : 3.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, KilledMidUpdate,
                         ::testing::Values(KillCase{"VictimFirstByHandle", true, false},
                                           KillCase{"VictimFirstByTarget", true, true},
                                           KillCase{"VictimLaterByHandle", false, false},
                                           KillCase{"VictimLaterByTarget", false, true}),
                         [](const auto& info) { return info.param.name; });

// A target destroyed by game code in the middle of an update is not touched by its tweens later
// in the same update, even when they had been worked out already.
TEST_F(ManyTweens, ATargetDestroyedMidUpdateIsNotWrittenAfterwards) {
  GameObject& doomed = engine.CreateObject("Doomed");
  auto& holder = doomed.AddComponent<Holder>();
  float value = 0.0f;
  int writes = 0;
  Fillers(30);
  Tween::DelayedCall(
      0.25f, [&] { engine.DestroyImmediate(&doomed); }, false);
  Fillers(30);
  Tween::To(
      holder, [&] { return value; }, [&](float v) { value = v, writes++; }, 1.0f, 1.0f);
  Tween::Move(doomed.transform(), {5, 0, 0}, 1.0f);
  Fillers(30);
  Run(0.2);
  EXPECT_EQ(writes, 2);
  Run(0.5);
  EXPECT_EQ(writes, 2);
}

}  // namespace
}  // namespace mech
