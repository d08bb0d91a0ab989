/*
 * Exercises single tweens from creation to their end: timing, loops, delays, killing, ownership,
 * rotation modes and shakes. Each test makes its tweens on a fresh engine, advances it in fixed
 * frames and compares the transforms with values worked out by hand, while counters raised by the
 * tweens' actions show which of them ran and how often. Where a value part of the way through is
 * compared with an exact number, the ease is linear, so the number is the share of time played.
 */
#include <string>
#include <vector>

#include "tween_fixture.h"

namespace mech {
namespace {

TEST_F(TweenTest, AMoveReachesItsEndAndRunsItsActionsOnce) {
  Transform& t = NewTransform();
  int starts = 0, completes = 0, kills = 0;
  Tween tw = Tween::Move(t, {10, 0, 0}, 1.0f)
                 .SetEase(Ease::Linear)
                 .OnStart([&] { starts++; })
                 .OnComplete([&] { completes++; })
                 .OnKill([&] { kills++; });
  Run(0.5);
  ExpectVec3Near(t.position(), {5, 0, 0});
  EXPECT_TRUE(tw.IsPlaying());
  // Runs half a second past the end, so the counts of one below also show that later frames do not
  // repeat the actions.
  Run(1.0);
  ExpectVec3Near(t.position(), {10, 0, 0});
  EXPECT_FALSE(tw.IsActive());
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);
}

TEST_F(TweenTest, StartValuesAreReadWhenTheDelayHasPassed) {
  Transform& t = NewTransform();
  bool started = false;
  Tween::Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { started = true; });
  Run(0.3);
  EXPECT_FALSE(started);
  t.SetPosition({4, 0, 0});  // moved by someone else during the delay
  // This frame brings the clock to the end of the delay: the tween starts, reads x = 4 and has
  // played nothing yet. Half a second later x is 4 + (10 - 4) / 2 = 7; a start value read at
  // creation would give 5.
  Run(0.2);
  EXPECT_TRUE(started);
  ExpectVec3Near(t.position(), {4, 0, 0});
  Run(0.5);
  ExpectVec3Near(t.position(), {7, 0, 0});
}

struct LoopCase {
  int loops;
  LoopType type;
  float endX;        // where the last loop leaves the value
  // It is 5 for both loop types, since half-way forward and half-way back are the same place; endX
  // is what tells them apart.
  float midSecondX;  // half-way through the second loop
};

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, YoyoComesBackOnEvenCountsAndRestartEndsAtTheEnd) {
  const LoopCase& c = GetParam();
  Transform& t = NewTransform();
  int steps = 0, completes = 0;
  Tween::Move(t, {10, 0, 0}, 1.0f)
      .SetEase(Ease::Linear)
      .SetLoops(c.loops, c.type)
      .OnStepComplete([&] { steps++; })
      .OnComplete([&] { completes++; });
  Run(1.5);
  EXPECT_NEAR(t.position().x, c.midSecondX, 1e-3f);
  // The total is 2.5 s more than the loops need, so every case has ended, and extra steps or
  // completions would show in the counts.
  Run(c.loops + 1.0);
  EXPECT_NEAR(t.position().x, c.endX, 1e-4f);
  EXPECT_EQ(steps, c.loops);
  EXPECT_EQ(completes, 1);
}

INSTANTIATE_TEST_SUITE_P(Counts, TweenLoops,
                         ::testing::Values(LoopCase{2, LoopType::Yoyo, 0, 5}, LoopCase{3, LoopType::Yoyo, 10, 5},
                                           LoopCase{4, LoopType::Yoyo, 0, 5}, LoopCase{2, LoopType::Restart, 10, 5},
                                           LoopCase{3, LoopType::Restart, 10, 5}));

TEST_F(TweenTest, EndlessYoyoKeepsGoingBackAndForth) {
  Transform& t = NewTransform();
  int completes = 0;
  Tween tw =
      Tween::Scale(t, 2.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completes++; });
  Run(10.2);  // ten plays, the eleventh (forward) a fifth of the way
  // Odd plays go forward from 1 to 2, so a fifth of the eleventh gives 1.2.
  EXPECT_NEAR(t.localScale().x, 1.2f, 1e-3f);
  Run(1.3);  // then half-way back in the twelfth
  EXPECT_NEAR(t.localScale().x, 1.5f, 1e-3f);
  EXPECT_TRUE(tw.IsActive());
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(tw.CompletedLoops(), 11);
}

TEST_F(TweenTest, GameTimeTweensCrawlUnderATinyTimeScaleWhileRealTimeOnesRun) {
  Transform& game = NewTransform("Game");
  Transform& real = NewTransform("Real");
  Tween::Move(game, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
  Tween::Move(real, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
  Time::SetTimeScale(0.0001f);
  Run(1.0);
  // One real second is 0.0001 s of game time, a ten-thousandth of the way to 10. The tolerance is
  // smaller than that distance, so a tween that stood still would fail.
  EXPECT_NEAR(game.position().x, 0.001f, 1e-4f);
  EXPECT_FLOAT_EQ(real.position().x, 10.0f);
}

TEST_F(TweenTest, DelayedCallsRunOnRealTimeWhileTheWorldIsFrozen) {
  Time::SetTimeScale(0.0001f);
  std::vector<std::string> fired;
  // Without the last argument a delayed call counts real time; the second call below asks for game
  // time.
  Tween::DelayedCall(1.0f, [&] { fired.push_back("real"); });
  Tween::DelayedCall(
      1.0f, [&] { fired.push_back("game"); }, /*ignoreTimeScale=*/false);
  Run(0.9);
  EXPECT_TRUE(fired.empty());
  Run(0.1);
  EXPECT_EQ(fired, std::vector<std::string>{"real"});
  Run(5.0);
  EXPECT_EQ(fired, std::vector<std::string>{"real"});  // once, and game time has barely moved
}

TEST_F(TweenTest, DelayedCallsOutliveDeactivationButNotTheirOwner) {
  GameObject& a = engine.CreateObject("A");
  GameObject& b = engine.CreateObject("B");
  auto& ownerA = a.AddComponent<Holder>();
  auto& ownerB = b.AddComponent<Holder>();
  int firedA = 0, firedB = 0;
  // Both calls run on real time and differ only in their owner, so what happens to the owners
  // alone decides which one fires.
  Tween::DelayedCall(
      0.5f, [&] { firedA++; }, true, &ownerA);
  Tween::DelayedCall(
      0.5f, [&] { firedB++; }, true, &ownerB);
  // Deactivating leaves the component in existence, so its call still comes due at 0.5 s;
  // destroying B takes the other owner away long before that.
  a.SetActive(false);
  engine.Destroy(&b);
  Run(1.0);
  EXPECT_EQ(firedA, 1);
  EXPECT_EQ(firedB, 0);
}

struct KillCase {
  // Passed to Kill after 0.3 s of a move from 0 to 10: false leaves x at 3 without completing,
  // true takes it to 10 and completes once. OnKill runs once either way.
  bool complete;
  float x;
  int completes;
};

class TweenKill : public TweenTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(TweenKill, KillStopsWhereItIsOrCompletesFirst) {
  Transform& t = NewTransform();
  int completes = 0, kills = 0;
  Tween tw =
      Tween::Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completes++; }).OnKill([&] { kills++; });
  Run(0.3);
  tw.Kill(GetParam().complete);
  // Long enough for the move to have finished had it not been killed, so x must hold the value the
  // kill left.
  Run(1.0);
  EXPECT_NEAR(t.position().x, GetParam().x, 1e-4f);
  EXPECT_EQ(completes, GetParam().completes);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(tw.IsActive());
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutCompleting, TweenKill,
                         ::testing::Values(KillCase{false, 3, 0}, KillCase{true, 10, 1}));

TEST_F(TweenTest, CompletingByTargetLetsTheCompletionStartTheNextTween) {
  Transform& t = NewTransform();
  Tween next;
  // The completion runs inside the Kill call below and adds a tween to the very target being
  // killed. That tween must survive and is not part of the returned count of 2.
  Tween::Move(t, {10, 0, 0}, 1.0f).OnComplete([&] { next = Tween::Move(t, {0, 5, 0}, 1.0f).SetEase(Ease::Linear); });
  Tween endless = Tween::Scale(t, 3.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
  int endlessCompletes = 0;
  endless.OnComplete([&] { endlessCompletes++; });
  Run(0.5);
  EXPECT_EQ(Tween::Kill(t, true), 2);
  ExpectVec3Near(t.position(), {10, 0, 0});
  EXPECT_FLOAT_EQ(t.localScale().x, 3.0f);  // an endless tween completes at the end of a forward play
  EXPECT_EQ(endlessCompletes, 1);
  EXPECT_TRUE(next.IsActive());  // made during the kill, not caught by it
  Run(0.5);
  // The new move starts from where completion put the target, (10, 0, 0), so half-way to (0, 5, 0)
  // is (5, 2.5, 0).
  ExpectVec3Near(t.position(), {5, 2.5f, 0});
}

TEST_F(TweenTest, KillByTargetReachesOnlyThatTargetsTweens) {
  Transform& a = NewTransform("A");
  Transform& b = NewTransform("B");
  Tween moveA = Tween::Move(a, {1, 0, 0}, 1.0f);
  Tween scaleA = Tween::Scale(a, 2.0f, 1.0f);
  Tween moveB = Tween::Move(b, {1, 0, 0}, 1.0f);
  // Only the address matters: it serves as a key by which the delayed call, made without a target,
  // can be killed.
  int id = 0;
  Tween byId = Tween::DelayedCall(1.0f, [] {}).SetId(&id);
  EXPECT_EQ(Tween::Kill(a), 2);
  EXPECT_FALSE(moveA.IsActive());
  EXPECT_FALSE(scaleA.IsActive());
  EXPECT_TRUE(moveB.IsActive());
  EXPECT_EQ(Tween::Kill(&id), 1);
  EXPECT_FALSE(byId.IsActive());
  EXPECT_FALSE(Tween::IsTweening(&a));
  EXPECT_TRUE(Tween::IsTweening(&b));
}

TEST_F(TweenTest, AZeroLengthTweenJumpsToItsEndWhenItsDelayHasPassed) {
  Transform& t = NewTransform();
  int completes = 0;
  Tween::Move(t, {10, 0, 0}, 0.0f).SetDelay(0.5f).OnComplete([&] {
    completes++;
    EXPECT_FLOAT_EQ(t.position().x, 10.0f);  // already there when it completes
  });
  Run(0.4);
  EXPECT_FLOAT_EQ(t.position().x, 0.0f);
  // With no length to play, the frame that ends the delay also writes the end value and completes,
  // in that order.
  Run(0.1);
  EXPECT_FLOAT_EQ(t.position().x, 10.0f);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedEndsWithoutTouchingIt) {
  GameObject& go = engine.CreateObject("Cam");
  auto& cam = go.AddComponent<Holder>();
  int writes = 0, updates = 0, completes = 0, kills = 0;
  float fov = 60.0f;
  // The component is passed as the target though the getter and setter touch only a local
  // variable. This ties the tween's life to the component and lets the writes be counted after its
  // death.
  Tween tw = Tween::To(
                 cam, [&] { return fov; }, [&](float v) { fov = v, writes++; }, 90.0f, 1.0f)
                 .OnUpdate([&] { updates++; })
                 .OnComplete([&] { completes++; })
                 .OnKill([&] { kills++; });
  Run(0.3);
  // Taken after three live frames and just before the destruction, so any later write or update
  // shows as a difference.
  int writesBefore = writes, updatesBefore = updates;
  EXPECT_GT(writesBefore, 0);
  engine.DestroyImmediate(&go);
  Run(1.0);
  tw.Kill(true);  // even completing by hand must not touch it
  EXPECT_EQ(writes, writesBefore);
  EXPECT_EQ(updates, updatesBefore);
  EXPECT_EQ(completes, 0);
  // A dead target silences the kill action too, unlike a kill by hand on a live one.
  EXPECT_EQ(kills, 0);
  EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, ATweenOwnedByADestroyedComponentNeverRunsItsActions) {
  Transform& target = NewTransform("Target");
  GameObject& ownerObject = engine.CreateObject("Owner");
  auto& owner = ownerObject.AddComponent<Holder>();
  int completes = 0, starts = 0;
  // The moved transform stays alive; only the owner dies. It is destroyed before the first frame,
  // within the delay, so not even the start action may run.
  Tween tw =
      Tween::Move(target, {10, 0, 0}, 0.5f).SetDelay(0.2f).SetOwner(&owner).OnStart([&] { starts++; }).OnComplete([&] {
        completes++;
      });
  engine.Destroy(&ownerObject);
  Run(1.0);
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(tw.IsActive());
  EXPECT_FLOAT_EQ(target.position().x, 0.0f);
}

TEST_F(TweenTest, PausedTweensHoldAndResume) {
  Transform& t = NewTransform();
  Tween tw = Tween::Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
  Run(0.2);
  tw.Pause();
  EXPECT_FALSE(tw.IsPlaying());
  // As long as the whole tween, so a clock that kept running would have finished it. It holds at
  // 0.2 s, and 0.3 s more after Play gives x = 5.
  Run(1.0);
  EXPECT_NEAR(t.position().x, 2.0f, 1e-4f);
  tw.Play();
  Run(0.3);
  EXPECT_NEAR(t.position().x, 5.0f, 1e-4f);
}

TEST_F(TweenTest, FromJumpsToTheGivenValueAndComesBack) {
  Transform& t = NewTransform();
  t.SetLocalScale(Vec3(1.0f));
  // From swaps the roles: the given 3 becomes the start and the current scale of 1 the end.
  Tween::Scale(t, 3.0f, 1.0f).SetEase(Ease::Linear).From();
  EXPECT_FLOAT_EQ(t.localScale().x, 3.0f);  // at once, before any frame
  Run(0.5);
  EXPECT_NEAR(t.localScale().x, 2.0f, 1e-4f);
  Run(0.5);
  EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
}

TEST_F(TweenTest, RelativeEndsAreOffsetsFromTheStart) {
  Transform& t = NewTransform();
  t.SetPosition({5, 1, 0});
  // Relative to the start the end is (5, 1, 0) + (2, 0, 0); taken as an absolute end it would be
  // (2, 0, 0).
  Tween::Move(t, {2, 0, 0}, 1.0f).SetRelative();
  Run(1.0);
  ExpectVec3Near(t.position(), {7, 1, 0});
}

struct RotationCase {
  RotateMode mode;
  // For the two axis-add modes this is a turn added to the starting yaw of 30 degrees; for the
  // other two it is the rotation to arrive at.
  Vec3 end;
  float yawAtHalf;  // degrees, in [0, 360)
  float yawAtEnd;
};

class TweenRotation : public TweenTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(TweenRotation, ModesChooseTheWayRound) {
  Transform& t = NewTransform();
  t.SetEulerAngles({0, 30, 0});
  Tween::Rotate(t, GetParam().end, 1.0f, GetParam().mode).SetEase(Ease::Linear);
  Run(0.5);
  // DeltaAngle measures round the circle, so yaws on either side of 0 and 360 count as close.
  EXPECT_NEAR(DeltaAngle(t.eulerAngles().y, GetParam().yawAtHalf), 0.0f, 0.05f);
  Run(0.5);
  EXPECT_NEAR(DeltaAngle(t.eulerAngles().y, GetParam().yawAtEnd), 0.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Modes, TweenRotation,
                         ::testing::Values(
                             // 30 -> 270 the short way goes down through 0: half-way is 330.
                             RotationCase{RotateMode::Fast, {0, 270, 0}, 330, 270},
                             // The Euler numbers as given: 30 -> 270 passes 150.
                             RotationCase{RotateMode::FastBeyond360, {0, 270, 0}, 150, 270},
                             // A full extra turn: half-way is 30 + 180.
                             RotationCase{RotateMode::FastBeyond360, {0, 390, 0}, 210, 30},
                             RotationCase{RotateMode::LocalAxisAdd, {0, 360, 0}, 210, 30},
                             RotationCase{RotateMode::WorldAxisAdd, {0, 90, 0}, 75, 120}));

TEST_F(TweenTest, WorldAndLocalAxisAddTurnAboutDifferentAxes) {
  Transform& world = NewTransform("W");
  Transform& local = NewTransform("L");
  for (Transform* t : {&world, &local}) t->SetEulerAngles({0, 0, 90});  // rolled on its side
  Tween::Rotate(world, {0, 90, 0}, 0.5f, RotateMode::WorldAxisAdd);
  Tween::Rotate(local, {0, 90, 0}, 0.5f, RotateMode::LocalAxisAdd);
  Run(0.5);
  // About the world's up the forward axis turns to +X; about its own up, which the roll laid
  // sideways, it turns to point straight up or down.
  ExpectVec3Near(world.forward(), {1, 0, 0});
  EXPECT_NEAR(std::abs(local.forward().y), 1.0f, 1e-4f);
}

TEST_F(TweenTest, LookAtEndsFacingThePoint) {
  Transform& t = NewTransform();
  t.SetPosition({1, 0, 1});
  // The point lies straight along -Z from the transform: (1, 0, -5) - (1, 0, 1) = (0, 0, -6),
  // which is (0, 0, -1) at unit length.
  Tween::LookAt(t, {1, 0, -5}, 0.5f);
  Run(0.5);
  ExpectVec3Near(t.forward(), {0, 0, -1});
}

TEST_F(TweenTest, AShakeStaysWithinItsStrengthAndSettlesWhereItStarted) {
  Transform& t = NewTransform();
  t.SetLocalPosition({3, 4, 5});
  Tween::ShakePosition(t, 1.0f, Vec3(0.5f, 0.0f, 0.5f), 10, 90.0f);
  float largest = 0.0f;
  // Nineteen frames of 0.05 s stop at 0.95 s, just before the end, so every sample falls within
  // the shake. The Run below carries it past 1.0.
  for (int i = 0; i < 19; i++) {
    engine.Frame(0.05);
    Vec3 off = t.localPosition() - Vec3(3, 4, 5);
    EXPECT_NEAR(off.y, 0.0f, 1e-5f);  // no strength on y
    EXPECT_LE(std::abs(off.x), 0.5f + 1e-4f);
    EXPECT_LE(std::abs(off.z), 0.5f + 1e-4f);
    largest = std::max(largest, glm::length(off));
  }
  // Without this a shake that never moved would pass all the bounds above.
  EXPECT_GT(largest, 0.1f);
  Run(0.1);
  ExpectVec3Near(t.localPosition(), {3, 4, 5});
}

TEST_F(TweenTest, ARotationShakeReturnsToTheRestRotation) {
  Transform& t = NewTransform();
  t.SetLocalEulerAngles({10, 20, 0});
  // Kept from before the shake, as the reference both for how far it strays and for where it must
  // settle.
  Quat rest = t.localRotation();
  bool moved = false;
  // The flag stays set once any frame is more than half a degree off, since a shake may pass near
  // rest on some frames.
  Tween::ShakeRotation(t, 0.5f, 5.0f).OnUpdate([&] { moved = moved || Angle(t.localRotation(), rest) > 0.5f; });
  Run(0.6);
  EXPECT_TRUE(moved);
  EXPECT_LT(Angle(t.localRotation(), rest), 1e-2f);
}

TEST_F(TweenTest, ActionsMayStartAndKillTweens) {
  Transform& t = NewTransform();
  Tween second;
  Tween first = Tween::Move(t, {1, 0, 0}, 0.2f).OnComplete([&] { second = Tween::Move(t, {2, 0, 0}, 0.2f); });
  Tween self = Tween::Scale(t, 2.0f, 1.0f);
  // Set in a separate statement because the action needs the finished handle. It kills its own
  // tween from within that tween's update, which must leave the scale short of 2.
  self.OnUpdate([&self] { self.Kill(); });
  // Room for both moves in turn: the first ends at 0.2 s and its completion starts the second,
  // which needs 0.2 s more.
  Run(0.5);
  EXPECT_FLOAT_EQ(t.position().x, 2.0f);
  EXPECT_FALSE(self.IsActive());
  EXPECT_LT(t.localScale().x, 2.0f);
}

}  // namespace
}  // namespace mech
