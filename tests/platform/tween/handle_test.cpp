#include <functional>
#include <string>
#include <vector>

#include "tween_fixture.h"

namespace mech {
namespace {

struct EndCase {
  const char* name;
  // Ends the tween `t` moving `target` (made by `engine`).
  std::function<void(Engine& engine, Tween& t, GameObject& target)> end;
};

class EndedHandle : public TweenTest, public ::testing::WithParamInterface<EndCase> {};

// However a tween ends, its handle is dead: it reads as empty, and nothing done through it reaches
// the newer tween that has taken its place.
TEST_P(EndedHandle, IsDeadAndCannotReachTheTweenInItsPlace) {
  GameObject& target = engine.CreateObject("Target");
  Tween old = Tween::Move(target.transform(), {10, 0, 0}, 0.5f);
  GetParam().end(engine, old, target);
  Run(0.1);  // the ended tween's place is free after this update
  ASSERT_FALSE(old.IsActive());

  Transform& other = NewTransform("Other");
  int completes = 0;
  Tween young = Tween::Move(other, {4, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { completes++; });
  ASSERT_EQ(young.ref().slot, old.ref().slot);  // the same place, reused

  EXPECT_FALSE(old.IsActive());
  EXPECT_FALSE(old.IsPlaying());
  EXPECT_FALSE(old.IsComplete());
  EXPECT_EQ(old.CompletedLoops(), 0);
  EXPECT_EQ(old.Duration(), 0.0f);
  old.SetLoops(-1).SetDelay(5.0f).SetEase(Ease::InBack).OnComplete([&] { completes += 100; });
  old.Pause();
  old.Kill(true);

  EXPECT_TRUE(young.IsPlaying());
  Run(0.2);
  EXPECT_NEAR(other.position().x, 1.6f, 1e-4f);
  Run(0.3);
  EXPECT_FLOAT_EQ(other.position().x, 4.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(young.IsActive());
}

INSTANTIATE_TEST_SUITE_P(
    Ends, EndedHandle,
    ::testing::Values(EndCase{"Finished",
                              [](Engine& e, Tween&, GameObject&) {
                                for (int i = 0; i < 5; i++) e.Frame(0.1);
                              }},
                      EndCase{"KilledByHandle", [](Engine&, Tween& t, GameObject&) { t.Kill(); }},
                      EndCase{"CompletedByHandle", [](Engine&, Tween& t, GameObject&) { t.Complete(); }},
                      EndCase{"KilledByTarget", [](Engine&, Tween&, GameObject& go) { Tween::Kill(go.transform()); }},
                      EndCase{"TargetDestroyed", [](Engine& e, Tween&, GameObject& go) { e.DestroyImmediate(&go); }},
                      EndCase{"SequenceKilled",
                              [](Engine&, Tween& t, GameObject&) {
                                auto s = TweenSequence::Create();
                                s.Append(t);
                                s.Kill();
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

// One tween's action kills others in the middle of an update: the one not yet reached this frame
// does not move again, the one already moved keeps its value, both report their end once.
TEST_F(TweenTest, ATweenKilledFromAnotherTweensActionStopsAtOnce) {
  Transform& early = NewTransform("Early");
  Transform& killer = NewTransform("Killer");
  Transform& late = NewTransform("Late");
  int earlyKills = 0, lateKills = 0, lateUpdates = 0;
  Tween earlyTween = Tween::MoveX(early, 10.0f, 1.0f).SetEase(Ease::Linear).OnKill([&] { earlyKills++; });
  Tween::MoveX(killer, 1.0f, 0.25f).OnComplete([&] {
    earlyTween.Kill();
    Tween::Kill(late);
  });
  Tween lateTween = Tween::MoveX(late, 10.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] { lateUpdates++; }).OnKill([&] {
    lateKills++;
  });
  Run(0.3);  // the killer completes in its third update, between the other two
  EXPECT_NEAR(early.position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(late.position().x, 2.0f, 1e-4f);  // never reached in that update
  EXPECT_EQ(lateUpdates, 2);
  Run(0.5);
  EXPECT_NEAR(early.position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(late.position().x, 2.0f, 1e-4f);
  EXPECT_EQ(earlyKills, 1);
  EXPECT_EQ(lateKills, 1);
  EXPECT_FALSE(earlyTween.IsActive());
  EXPECT_FALSE(lateTween.IsActive());
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

// A tween made by an action during an update waits for the next update, though it sits after its
// maker; from then on it plays on its own clock.
TEST_F(TweenTest, ATweenStartedFromAnActionMovesFromTheNextUpdate) {
  Transform& t = NewTransform();
  Tween made;
  std::vector<float> seenAtCreation;
  Tween::DelayedCall(0.15f, [&] {
    made = Tween::MoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear);
    seenAtCreation.push_back(made.Elapsed());
  });
  Run(0.2);  // the call is due in the second of these updates
  ASSERT_TRUE(made.IsActive());
  EXPECT_EQ(seenAtCreation, std::vector<float>{0.0f});
  EXPECT_FLOAT_EQ(made.Elapsed(), 0.0f);
  EXPECT_FLOAT_EQ(t.position().x, 0.0f);
  Run(0.1);
  EXPECT_NEAR(made.Elapsed(), 0.1f, 1e-5f);
  EXPECT_NEAR(t.position().x, 1.0f, 1e-4f);
}

// Actions hold whatever they capture, small or large, and an empty one is no action at all.
TEST_F(TweenTest, ActionsKeepLargeCapturesAndIgnoreEmptyOnes) {
  std::vector<std::string> log;
  std::string a = "a long enough text to live outside any small buffer", b = "second", c = "third";
  Tween::DelayedCall(0.1f, [&log, a, b, c] { log.push_back(a + "|" + b + "|" + c); });
  Tween::DelayedCall(0.1f, std::function<void()>{}).OnKill(std::function<void()>{});
  Tween::DelayedCall(0.1f, nullptr);
  Run(0.2);
  EXPECT_EQ(log, std::vector<std::string>{a + "|second|third"});
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

}  // namespace
}  // namespace mech
