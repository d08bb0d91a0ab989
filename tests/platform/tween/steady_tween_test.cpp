// A tween in the middle of a loop is moved by a lean clock of its own between loop ends. Whatever
// reaches it from outside (its handle, a kill or pause by target, its owner's death, a loop's
// end) must find it exactly where the frames have taken it, and change it from there on.
#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tween_fixture.h"

namespace mech {
namespace {

struct MidwayCase {
  std::string name;
  // Done after three frames of a linear endless move from 0 to 10 over a second.
  std::function<void(Tween&, Transform&, GameObject& owner)> act;
  std::vector<float> x;  // the position's x after each of the next frames
  bool activeAfter;
  friend void PrintTo(const MidwayCase& c, std::ostream* os) { *os << c.name; }
};

class MidwayChange : public TweenTest, public ::testing::WithParamInterface<MidwayCase> {};

TEST_P(MidwayChange, TakesEffectFromWhereTheTweenIs) {
  const MidwayCase& c = GetParam();
  Transform& t = NewTransform();
  GameObject& owner = engine.CreateObject("Owner");
  // Others before and after it, so that it is one of many in the frame.
  for (int i = 0; i < 40; i++) Tween::Move(NewTransform("Other"), {1, 1, 1}, 0.7f).SetLoops(-1, LoopType::Yoyo);
  Tween tween = Tween::Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(-1).SetOwner(&owner);
  for (int i = 0; i < 40; i++) Tween::Move(NewTransform("Other"), {1, 1, 1}, 0.7f).SetLoops(-1, LoopType::Yoyo);
  Run(0.3);
  ASSERT_NEAR(t.position().x, 3.0f, 1e-4f);
  c.act(tween, t, owner);
  for (size_t i = 0; i < c.x.size(); i++) {
    Run(0.1);
    EXPECT_NEAR(t.position().x, c.x[i], 1e-4f) << "frame " << i + 1;
  }
  EXPECT_EQ(tween.IsActive(), c.activeAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, MidwayChange,
    ::testing::Values(
        MidwayCase{"NothingKeepsItGoing", [](Tween&, Transform&, GameObject&) {}, {4, 5, 6, 7, 8, 9, 0, 1}, true},
        MidwayCase{"PausedByHandle", [](Tween& w, Transform&, GameObject&) { w.Pause(); }, {3, 3, 3}, true},
        MidwayCase{"PausedByTarget", [](Tween&, Transform& t, GameObject&) { Tween::Pause(&t); }, {3, 3, 3}, true},
        MidwayCase{"PausedThenPlayedByTarget",
                   [](Tween&, Transform& t, GameObject&) {
                     Tween::Pause(&t);
                     Tween::Play(&t);
                   },
                   {4, 5, 6},
                   true},
        MidwayCase{"LoopsCutToOne",
                   [](Tween& w, Transform&, GameObject&) { w.SetLoops(1); },
                   {4, 5, 6, 7, 8, 9, 10, 10},
                   false},
        MidwayCase{"EaseChanged",
                   [](Tween& w, Transform&, GameObject&) { w.SetEase(Ease::InQuad); },
                   {1.6f, 2.5f, 3.6f},
                   true},
        MidwayCase{"DelayAdded", [](Tween& w, Transform&, GameObject&) { w.SetDelay(0.2f); }, {2, 3, 4}, true},
        MidwayCase{
            "CompletedByTarget", [](Tween&, Transform& t, GameObject&) { Tween::Kill(&t, true); }, {10, 10}, false},
        MidwayCase{"KilledByHandle", [](Tween& w, Transform&, GameObject&) { w.Kill(); }, {3, 3}, false},
        MidwayCase{"OwnerDestroyed",
                   [](Tween&, Transform&, GameObject& o) { o.engine().DestroyImmediate(&o); },
                   {3, 3},
                   false}),
    [](const auto& info) { return info.param.name; });

// Loop ends fall between frames (a loop of 0.35 s against frames of 0.1 s): each end is still
// seen on its own frame, with the value and the loop count of a clock that never skips.
TEST_F(TweenTest, LoopEndsBetweenFramesAreEachSeenOnTheirFrame) {
  Transform& t = NewTransform();
  int steps = 0;
  Tween tween = Tween::Move(t, {7, 0, 0}, 0.35f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] {
    steps++;
  });
  for (int frame = 1; frame <= 40; frame++) {
    Run(0.1);
    double played = frame * 0.1;
    int loop = static_cast<int>(std::floor(played / 0.35 + 1e-9));
    double local = played / 0.35 - loop;
    double share = loop % 2 ? 1.0 - local : local;
    ASSERT_NEAR(t.position().x, 7.0 * share, 1e-3) << "frame " << frame;
    ASSERT_EQ(steps, loop) << "frame " << frame;
    ASSERT_EQ(tween.CompletedLoops(), loop) << "frame " << frame;
    ASSERT_NEAR(tween.Elapsed(), played, 1e-4) << "frame " << frame;
  }
}

// Ended tweens leave the update's order: the ones after them must still be reached by their own
// handles, not by a neighbour's.
TEST_F(TweenTest, HandlesStillReachTheirOwnTweensAfterOthersEnd) {
  std::vector<Transform*> targets;
  std::vector<Tween> tweens;
  for (int i = 0; i < 9; i++) {
    targets.push_back(&NewTransform());
    tweens.push_back(Tween::Move(*targets.back(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(-1));
  }
  Run(0.2);
  for (int i : {0, 3, 4, 7}) tweens[static_cast<size_t>(i)].Kill();
  Run(0.1);  // the ended ones leave
  tweens[5].Pause();
  tweens[8].SetEase(Ease::InQuad);
  Run(0.2);
  const std::vector<float> want = {2, 5, 5, 2, 2, 3, 5, 2, 2.5f};
  for (size_t i = 0; i < want.size(); i++) EXPECT_NEAR(targets[i]->position().x, want[i], 1e-4f) << "tween " << i;
  EXPECT_NEAR(tweens[6].Elapsed(), 0.5f, 1e-5f);
  EXPECT_NEAR(tweens[5].Elapsed(), 0.3f, 1e-5f);
}

// Transforms are handed the places of dead ones: a steady tween whose target died must end, and
// never move the transform that now sits where its target was.
TEST_F(TweenTest, ASteadyTweenOfADeadTargetLeavesTheTransformInItsPlaceAlone) {
  std::vector<GameObject*> doomed;
  std::vector<Transform*> survivors;
  for (int i = 0; i < 60; i++) {
    Transform& t = NewTransform();
    Tween::Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(-1);
    if (i % 2)
      survivors.push_back(&t);
    else
      doomed.push_back(&t.gameObject());
  }
  Run(0.3);  // steady by now
  std::vector<Transform*> places;
  for (GameObject* go : doomed) {
    places.push_back(&go->transform());
    engine.Destroy(go);
  }
  Run(0.1);  // gone at the end of this frame; their tweens still hold their life tokens
  // A place whose token a tween still holds is not handed out again: a new transform never sits
  // where a steady tween would write.
  std::vector<Transform*> fresh;
  for (size_t i = 0; i < doomed.size(); i++) {
    fresh.push_back(&NewTransform("Fresh"));
    EXPECT_EQ(std::find(places.begin(), places.end(), fresh.back()), places.end()) << "fresh " << i;
  }
  Run(0.2);  // the dead targets' tweens end and let go of their tokens
  int reused = 0;
  for (size_t i = 0; i < doomed.size(); i++) {
    fresh.push_back(&NewTransform("Fresh"));
    reused += std::find(places.begin(), places.end(), fresh.back()) != places.end();
  }
  ASSERT_GT(reused, 0) << "no new transform took a dead one's place: nothing here is tested";
  Run(0.2);
  for (Transform* t : fresh) EXPECT_EQ(t->position(), Vec3(0.0f));
  for (Transform* t : survivors) EXPECT_NEAR(t->position().x, 8.0f, 1e-4f);
}

}  // namespace
}  // namespace mech
