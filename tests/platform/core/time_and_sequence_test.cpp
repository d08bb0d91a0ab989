/*
 * Steps an Engine by hand, one Frame call after another, and checks when sequences resume, when
 * fixed steps and delayed calls run, and what the random ranges return. The coroutines under test
 * live in Seq and append to marks as they pass each point, so the list shows both order and
 * timing. Time advances only by the seconds handed to Frame, so the expected counts come from
 * arithmetic, not from the wall clock.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/runtime.h"

namespace mech {
namespace {

class Seq : public Behaviour {
  MECH_COMPONENT(Seq, Behaviour)
 public:
  std::vector<std::string> marks;
  bool flag = false;
  Sequence GameWait(float s) {
    co_await WaitSeconds{s};
    marks.push_back("game");
  }
  Sequence RealWait(float s) {
    co_await WaitRealSeconds{s};
    marks.push_back("real");
  }
  Sequence Steps() {
    marks.push_back("start");
    co_await NextFrame{};
    marks.push_back("frame");
    // The lambda captures this and reads flag at each check, so a test can set it while the
    // sequence is already waiting.
    co_await WaitUntil{[this] { return flag; }};
    marks.push_back("cond");
    co_await Child();
    marks.push_back("after-child");
  }
  Sequence Child() {
    marks.push_back("child");
    co_await NextFrame{};
    marks.push_back("child-end");
  }
  Sequence Forever() {
    for (;;) {
      marks.push_back("tick");
      co_await NextFrame{};
    }
  }
  Sequence DeactivateSelf() {
    // This wait lets StartSequence return first, so the deactivation happens from inside a later
    // frame, while the sequence itself is running.
    co_await NextFrame{};
    gameObject().SetActive(false);
    marks.push_back("after-deactivate");  // runs: a sequence stops at its next wait
    co_await NextFrame{};
    marks.push_back("never");
  }
};

class SequenceTest : public ::testing::Test {
 protected:
  Engine engine;
  // Must stay below engine: members are initialised in declaration order, and this one creates its
  // object through engine.
  Seq& seq = engine.CreateObject("S").AddComponent<Seq>();
  void Frames(int n) {
    for (int i = 0; i < n; i++) engine.Frame(1.0 / 60.0);
  }
};

TEST_F(SequenceTest, GameWaitCrawlsAtTinyTimeScaleWhileRealWaitKeepsPace) {
  Time::SetTimeScale(0.0001f);
  seq.StartSequence(seq.GameWait(0.001f));
  seq.StartSequence(seq.RealWait(0.5f));
  // 29 frames are 0.483 s, just short of the 0.5 s real wait; the next two bring it to 0.517 s.
  Frames(29);
  EXPECT_TRUE(seq.marks.empty());
  Frames(2);
  EXPECT_EQ(seq.marks, std::vector<std::string>{"real"});
  // 0.001 game s at 0.0001 scale is 10 real seconds.
  Frames(560);
  EXPECT_EQ(seq.marks, std::vector<std::string>{"real"});
  // So far 591 frames, or 9.85 s, have passed; 50 more make 10.68 s, past the 10 s the game wait
  // takes.
  Frames(50);
  EXPECT_EQ(seq.marks, (std::vector<std::string>{"real", "game"}));
}

TEST_F(SequenceTest, RunsToFirstWaitAtOnceThenByFramesConditionsAndChildren) {
  seq.StartSequence(seq.Steps());
  EXPECT_EQ(seq.marks, std::vector<std::string>{"start"});
  Frames(1);
  EXPECT_EQ(seq.marks.back(), "frame");
  Frames(3);
  EXPECT_EQ(seq.marks.back(), "frame");
  seq.flag = true;
  Frames(1);
  // "cond" and "child" come in the same frame, because a child sequence runs to its own first wait
  // at once. Its end resumes the parent without an extra frame too.
  EXPECT_EQ(seq.marks.back(), "child");
  Frames(1);
  EXPECT_EQ(seq.marks, (std::vector<std::string>{"start", "frame", "cond", "child", "child-end", "after-child"}));
  EXPECT_EQ(engine.sequences().count(), 0u);
}

TEST_F(SequenceTest, DeactivationStopsSequencesAndStopHandleWorks) {
  SequenceHandle h = seq.StartSequence(seq.Forever());
  Frames(2);
  // One tick comes from StartSequence itself and two from the frames.
  EXPECT_EQ(seq.marks.size(), 3u);
  seq.StopSequence(h);
  Frames(2);
  EXPECT_EQ(seq.marks.size(), 3u);
  seq.StartSequence(seq.Forever());
  seq.gameObject().SetActive(false);
  Frames(3);
  EXPECT_EQ(seq.marks.size(), 4u);
  EXPECT_EQ(engine.sequences().count(), 0u);
  seq.gameObject().SetActive(true);  // reactivation does not resume a stopped sequence
  Frames(2);
  EXPECT_EQ(seq.marks.size(), 4u);
}

TEST_F(SequenceTest, SequenceThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
  seq.StartSequence(seq.DeactivateSelf());
  Frames(4);
  EXPECT_EQ(seq.marks, std::vector<std::string>{"after-deactivate"});
  EXPECT_EQ(engine.sequences().count(), 0u);
}

TEST_F(SequenceTest, DestroyingOwnerDestroysFrames) {
  seq.StartSequence(seq.Forever());
  engine.Destroy(&seq.gameObject());
  Frames(1);
  EXPECT_EQ(engine.sequences().count(), 0u);
}

TEST(FixedStepTest, FixedStepsRunOnGameTime) {
  Engine engine;
  struct Counter : Behaviour {
    MECH_COMPONENT(Counter, Behaviour)
   public:
    int steps = 0;
    void FixedUpdate() override { steps++; }
  };
  auto& c = engine.CreateObject("C").AddComponent<Counter>();
  // Slow motion as the game does it: time scale 0.1, step 0.1 * 0.02.
  Time::SetTimeScale(0.1f);
  Time::SetFixedDeltaTime(0.002f);
  for (int i = 0; i < 120; i++) engine.Frame(0.02);  // 2.4 s real
  // 2.4 s real at scale 0.1 is 0.24 game seconds, and 0.24 / 0.002 gives 120 steps. The margin of
  // 1 allows for rounding at a step boundary.
  EXPECT_NEAR(c.steps, 120, 1);
  Time::SetTimeScale(1.0f);
  Time::SetFixedDeltaTime(0.02f);
  c.steps = 0;
  for (int i = 0; i < 60; i++) engine.Frame(1.0 / 60.0);
  EXPECT_NEAR(c.steps, 50, 1);
}

TEST(DelayedCallTest, RealTimeCallsFireUnderFreezeAndDieWithTheirOwner) {
  Engine engine;
  Time::SetTimeScale(0.0001f);
  int fired = 0, ownerFired = 0, gameFired = 0;
  GameObject& owner = engine.CreateObject("Owner");
  engine.delayedCalls().After(1.0, [&] { fired++; });
  engine.delayedCalls().After(
      1.0, [&] { ownerFired++; }, true, &owner.transform());
  engine.delayedCalls().After(
      1.0, [&] { gameFired++; }, false);
  owner.SetActive(false);  // deactivation does not cancel
  // 59 frames stop at 0.983 s. Two more pass 1 s even if the summed 1/60 steps round low, while
  // the game-time call has seen only about 0.0001 s.
  for (int i = 0; i < 59; i++) engine.Frame(1.0 / 60.0);
  EXPECT_EQ(fired, 0);
  engine.Frame(1.0 / 60.0);
  engine.Frame(1.0 / 60.0);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(ownerFired, 1);
  EXPECT_EQ(gameFired, 0);
  engine.delayedCalls().After(
      0.5, [&] { ownerFired++; }, true, &owner.transform());
  engine.Destroy(&owner);
  // A full second covers the 0.5 s delay, so an unchanged count means the destroyed owner took its
  // call along.
  for (int i = 0; i < 60; i++) engine.Frame(1.0 / 60.0);
  EXPECT_EQ(ownerFired, 1);
}

TEST(RandomTest, IntegerRangeExcludesUpperFloatRangeIncludesBoth) {
  Random::InitState(7);
  bool sawLow = false;
  for (int i = 0; i < 2000; i++) {
    int v = Random::Range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);
    sawLow |= v == 3;
    float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow);
  // An empty integer range gives back its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
  Random::InitState(42);
  int a = Random::Range(0, 1000000);
  Random::InitState(42);
  EXPECT_EQ(Random::Range(0, 1000000), a);
}

}  // namespace
}  // namespace mech
