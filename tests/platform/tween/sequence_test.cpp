/*
 * Plays sequences on the fixture's engine and reads back the transforms they move and the order
 * their callbacks log. Each test lays steps on a sequence's time line, then lets Run advance it in
 * frames of 0.1 s. Time adds up within a test, so every expected value depends on all the Run
 * calls above it.
 */
#include <string>
#include <vector>

#include "tween_fixture.h"

namespace mech {
namespace {

// The breathing heart: two scale steps, played forth and back.
TEST_F(TweenTest, AYoyoSequencePlaysForthThenBackThroughEveryStep) {
  Transform& t = NewTransform();
  t.SetLocalScale(Vec3(1.0f));
  auto s = TweenSequence::Create();
  s.Append(Tween::Scale(t, Vec3(2, 1, 1), 1.0f).SetEase(Ease::Linear))
      .Append(Tween::Scale(t, Vec3(2, 3, 1), 1.0f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  struct Probe {
    double at;
    Vec3 scale;
  };
  // One play lasts 2 s, so the backward play covers 2 to 4 s. At 2.5 s the line has come back to
  // 1.5, half-way through the second step, which gives (2, 2, 1) again; 4.5 is past the end and
  // must show the starting scale.
  const Probe probes[] = {{0.5, {1.5, 1, 1}}, {1.5, {2, 2, 1}}, {2.5, {2, 2, 1}}, {3.5, {1.5, 1, 1}}, {4.5, {1, 1, 1}}};
  double now = 0.0;
  for (const Probe& p : probes) {
    Run(p.at - now);
    now = p.at;
    SCOPED_TRACE(p.at);
    ExpectVec3Near(t.localScale(), p.scale);
  }
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, ARestartingSequenceStartsEachLoopFromTheFirstStep) {
  Transform& t = NewTransform();
  auto s = TweenSequence::Create();
  s.Append(Tween::MoveX(t, 4.0f, 1.0f).SetEase(Ease::Linear))
      .Append(Tween::MoveX(t, 8.0f, 1.0f).SetEase(Ease::Linear))
      .SetLoops(-1);
  // One whole loop of 2 s and half of the first step: x goes from 0 to 4 again, not on from 8, so
  // it reads 2. A second later it is half-way from 4 to 8.
  Run(2.5);
  EXPECT_NEAR(t.position().x, 2.0f, 1e-4f);
  Run(1.0);
  EXPECT_NEAR(t.position().x, 6.0f, 1e-4f);
}

TEST_F(TweenTest, JoinInsertIntervalsAndCallbacksTakeTheirPlacesOnTheLine) {
  Transform& a = NewTransform("A");
  Transform& b = NewTransform("B");
  std::vector<std::string> log;
  auto s = TweenSequence::Create();
  s.AppendInterval(0.5f)
      .Append(Tween::MoveX(a, 1.0f, 1.0f).SetEase(Ease::Linear))  // 0.5 .. 1.5
      .Join(Tween::MoveX(b, 1.0f, 0.5f).SetEase(Ease::Linear))    // 0.5 .. 1.0
      .AppendCallback([&] { log.push_back("end of a"); })         // 1.5
      .InsertCallback(0.2f, [&] { log.push_back("early"); })
      .Insert(2.0f, Tween::MoveY(b, 5.0f, 0.0f))  // 2.0
      .OnComplete([&] { log.push_back("done"); });
  // The joined step ends at 1.0, inside a's span, and so adds nothing; the step inserted at 2.0
  // stretches the line beyond a's end at 1.5, even with no length of its own.
  EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
  Run(1.0);
  EXPECT_NEAR(a.position().x, 0.5f, 1e-4f);
  EXPECT_NEAR(b.position().x, 1.0f, 1e-4f);
  EXPECT_EQ(log, std::vector<std::string>{"early"});
  Run(0.9);
  EXPECT_EQ(log, (std::vector<std::string>{"early", "end of a"}));
  EXPECT_FLOAT_EQ(b.position().y, 0.0f);
  Run(0.1);
  EXPECT_FLOAT_EQ(b.position().y, 5.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"early", "end of a", "done"}));
}

TEST_F(TweenTest, CallbacksOfAYoyoSequenceRunBothWays) {
  std::vector<std::string> log;
  auto s = TweenSequence::Create();
  s.AppendInterval(1.0f)
      .InsertCallback(0.25f, [&] { log.push_back("quarter"); })
      .InsertCallback(0.75f, [&] { log.push_back("three quarters"); })
      .SetLoops(2, LoopType::Yoyo);
  // The backward play meets the marks in reverse: 0.75 at 1.25 s and 0.25 at 1.75 s.
  Run(2.0);
  EXPECT_EQ(log, (std::vector<std::string>{"quarter", "three quarters", "three quarters", "quarter"}));
}

TEST_F(TweenTest, KillingASequenceByHandStopsItsSteps) {
  Transform& t = NewTransform();
  auto s = TweenSequence::Create();
  Tween step = Tween::MoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear);
  s.Append(step);
  Run(0.5);
  s.Kill();
  Run(1.0);
  EXPECT_NEAR(t.position().x, 5.0f, 1e-4f);
  EXPECT_FALSE(step.IsActive());
  // Steps are played by their sequence only: killing by target does not reach them.
  EXPECT_EQ(Tween::Kill(t), 0);
}

TEST_F(TweenTest, ASequenceOnRealTimeIgnoresTheTimeScaleOfItsSteps) {
  Transform& t = NewTransform();
  auto s = TweenSequence::Create();
  // Only the sequence is put on real time. If the step kept to game time, x would barely leave 0
  // in this second.
  s.Append(Tween::MoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear)).SetUpdate(true);
  Time::SetTimeScale(0.0001f);
  Run(1.0);
  EXPECT_FLOAT_EQ(t.position().x, 10.0f);
}

}  // namespace
}  // namespace mech

namespace mech {
namespace {

TEST_F(TweenTest, ASequenceNestedInAnotherPlaysInItsPlace) {
  Transform& t = NewTransform();
  auto inner = TweenSequence::Create();
  inner.Append(Tween::MoveX(t, 2.0f, 1.0f).SetEase(Ease::Linear))
      .Append(Tween::MoveX(t, 4.0f, 1.0f).SetEase(Ease::Linear));
  auto outer = TweenSequence::Create();
  int done = 0;
  // The inner sequence fills 1.0 to 3.0 of the outer line, so 1.5 s is half-way through its first
  // step and 2.5 s half-way through its second. The callback comes at 3.0.
  outer.AppendInterval(1.0f).Append(inner).AppendCallback([&] { done++; });
  Run(1.5);
  EXPECT_NEAR(t.position().x, 1.0f, 1e-4f);
  Run(1.0);
  EXPECT_NEAR(t.position().x, 3.0f, 1e-4f);
  Run(1.0);
  EXPECT_NEAR(t.position().x, 4.0f, 1e-4f);
  EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace mech
