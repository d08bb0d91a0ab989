/*
 * Checks the timing of the blinking, transform, rect, heart and fade tweeners, and the choice of
 * the whoosh clip that a finished rect tween plays. A test sets a component's fields inside
 * Configured, before its first enable, then steps the engine by frames and reads the pose,
 * visibility or sound at chosen moments. Those moments lie a little before or after an expected
 * event, because motions advance only on frames. Sound tests need a gameplay controller first,
 * since the clip is set through its model.
 */
#include "menu/main_menu_controller.h"
#include "platform/audio/audio_source.h"
#include "ui_motion/blinking_tweener.h"
#include "ui_motion/fade_tweener.h"
#include "ui_motion/heart_tweener.h"
#include "ui_motion/rect_tweener.h"
#include "ui_motion/transform_tweener.h"
#include "ui_motion/whoosh.h"
#include "ui_motion_fixture.h"

namespace mech::test {
namespace {

class TweenersTest : public UiMotionTest {};

// The real-time moments a graphic was shown and hidden, frame by frame.
struct Blinks {
  std::vector<double> shown, hidden;
};
// Steps the engine itself and notes only changes of the enabled flag. The state at the start is
// not recorded, so a graphic that is already visible has one showing more than the rises listed in
// shown.
Blinks RecordBlinks(const Graphic& g, double seconds) {
  Blinks b;
  bool was = g.enabled();
  // Rounds to the nearest frame count, because truncating a quotient that falls just under a whole
  // number would lose a frame.
  for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; i++) {
    Engine::Get().Frame(kFrame);
    // Read after the frame has run, so a recorded moment can lie up to a frame behind the nominal
    // one; the tolerances of 1.5 frames leave room for this.
    if (g.enabled() != was) (g.enabled() ? b.shown : b.hidden).push_back(Time::unscaledTime());
    was = g.enabled();
  }
  return b;
}

TEST_F(TweenersTest, BlinkingWithLoopCountThreeShowsThreeTimesAndStaysHidden) {
  Image* image = nullptr;
  BlinkingTweener* blink = nullptr;
  Configured("Badge", [&](GameObject& go) {
    image = &go.AddComponent<Image>();
    // Hidden beforehand, so that the first showing at 0.2 s is a change and gets recorded.
    image->SetEnabled(false);
    blink = &go.AddComponent<BlinkingTweener>();
    blink->delay = 0.2f;
    blink->onDuration = 0.5f;
    blink->offDuration = 0.25f;
    blink->loopCount = 3;
  });
  // A fourth showing would come at 2.2 + 0.25 = 2.45 s, well inside the 4 s recorded.
  Blinks b = RecordBlinks(*image, 4.0);
  // On at 0.2, off at 0.7, on at 0.95, off at 1.45, on at 1.7, off at 2.2, then nothing.
  const double on[] = {0.2, 0.95, 1.7}, off[] = {0.7, 1.45, 2.2};
  // Must stop the test on a wrong count, since the loop below indexes three entries of each list.
  ASSERT_EQ(b.shown.size(), 3u);
  ASSERT_EQ(b.hidden.size(), 3u);
  for (int i = 0; i < 3; i++) {
    EXPECT_NEAR(b.shown[static_cast<size_t>(i)], on[i], 1.5 * kFrame) << i;
    EXPECT_NEAR(b.hidden[static_cast<size_t>(i)], off[i], 1.5 * kFrame) << i;
  }
  EXPECT_FALSE(image->enabled());
  EXPECT_EQ(blink->loopID, 3);
}

TEST_F(TweenersTest, BlinkingShowsAtLeastOnceAndForeverWhenLooping) {
  struct Case {
    int loopCount;
    bool isLoop;
    size_t shows;  // in 4 s of 0.75 s cycles
  };
  // A loop count of 0 still gives one showing, and isLoop overrides the count: showings then start
  // at 0, 0.75, 1.5, 2.25, 3.0 and 3.75 s, which makes six.
  for (Case c : {Case{0, false, 1}, Case{1, false, 1}, Case{2, false, 2}, Case{0, true, 6}}) {
    Text* text = nullptr;
    Configured("Label", [&](GameObject& go) {
      text = &go.AddComponent<Text>();
      auto& blink = go.AddComponent<BlinkingTweener>();
      blink.onDuration = 0.5f;
      blink.offDuration = 0.25f;
      blink.loopCount = c.loopCount;
      blink.isLoop = c.isLoop;
    });
    // Shown at once (delay 0): the first showing is no change of an enabled text, so it counts
    // as one more than the rises seen.
    Blinks b = RecordBlinks(*text, 4.0);
    EXPECT_EQ(b.shown.size() + 1, c.shows) << c.loopCount << " " << c.isLoop;
    EXPECT_EQ(text->enabled(), c.isLoop) << c.loopCount;  // a loop is on again from 3.75 s
  }
}

// The steps belong to no scene object: hiding the badge does not stop the chain.
TEST_F(TweenersTest, BlinkingGoesOnWhileItsObjectIsInactive) {
  Image* image = nullptr;
  GameObject& go = Configured("Badge", [&](GameObject& o) {
    image = &o.AddComponent<Image>();
    auto& blink = o.AddComponent<BlinkingTweener>();
    blink.loopCount = 2;
    blink.onDuration = 0.5f;
    blink.offDuration = 0.25f;
  });
  Seconds(0.1);
  go.SetActive(false);
  // Recording starts 0.1 s into the first showing, so it sees hides at 0.5 and 1.25 s and one rise
  // at 0.75 s. This relies on enabled() giving the component's own flag; if it followed the
  // inactive object, no change would appear.
  Blinks b = RecordBlinks(*image, 2.0);
  EXPECT_EQ(b.hidden.size(), 2u);
  EXPECT_EQ(b.shown.size(), 1u);
}

// The start pose is applied at once and held through the delay. With a duration of 0 the end pose
// then arrives in one step, and OnCompleted fires once for it.
TEST_F(TweenersTest, TransformTweenerAtItsDefaultLengthJumpsAfterTheDelayAndCompletes) {
  struct Case {
    TransformTweener::TweenType type;
    std::function<Vec3(const Transform&)> read;
  };
  const Case cases[] = {
      {TransformTweener::TweenType::Scale, [](const Transform& t) { return t.localScale(); }},
      {TransformTweener::TweenType::Position, [](const Transform& t) { return t.localPosition(); }},
      {TransformTweener::TweenType::Rotation, [](const Transform& t) { return t.localEulerAngles(); }},
  };
  for (const Case& c : cases) {
    int completed = 0;
    TransformTweener* tweener = nullptr;
    GameObject& go = Configured("Thing", [&](GameObject& o) {
      tweener = &o.AddComponent<TransformTweener>();
      tweener->tweenType = c.type;
      tweener->startVector = {1, 2, 3};
      tweener->endVector = {4, 5, 6};
      tweener->delay = 0.5f;
      tweener->OnCompleted.AddListener([&] { completed++; });
    });
    // The jump tested below depends on this default; with a longer duration the pose at 0.55 s
    // would still be on its way.
    EXPECT_FLOAT_EQ(tweener->duration, 0.0f);
    Seconds(0.45);
    Vec3 before = c.read(go.transform());
    EXPECT_NEAR(before.x, 1.0f, 1e-3f);
    EXPECT_NEAR(before.z, 3.0f, 1e-3f);
    EXPECT_EQ(completed, 0);
    Seconds(0.1);
    Vec3 after = c.read(go.transform());
    EXPECT_NEAR(after.x, 4.0f, 1e-3f) << static_cast<int>(c.type);
    EXPECT_NEAR(after.y, 5.0f, 1e-3f);
    EXPECT_NEAR(after.z, 6.0f, 1e-3f);
    EXPECT_EQ(completed, 1);
  }
}

// Adds one piece to the scene at a time, so each lookup differs from the last by a single cause.
// The answer changes between calls, so the clip must be looked up afresh and not remembered.
TEST_F(TweenersTest, WhooshComesFromTheMenuFirstThenTheGameplaySceneThenNothing) {
  EXPECT_EQ(SceneWhooshClip(), nullptr);  // neither controller: nothing, and nothing breaks
  AudioClipPtr gameplayWhoosh = Clip("gameplay whoosh", 0.3f), menuWhoosh = Clip("menu whoosh", 0.3f);
  AddGameplayController();
  EXPECT_EQ(SceneWhooshClip(), nullptr);  // a controller without the clip
  model->WhooshFX = gameplayWhoosh;
  EXPECT_EQ(SceneWhooshClip(), gameplayWhoosh);
  GameObject& menu = engine.CreateObject("MainMenu");
  auto& menuModel = menu.AddComponent<MainMenuModel>();
  menu.AddComponent<MainMenuController>().mainMenuModel = Ref<MainMenuModel>(menuModel);
  EXPECT_EQ(SceneWhooshClip(), gameplayWhoosh);  // the menu has no clip: the gameplay one stands
  menuModel.WhooshFX = menuWhoosh;
  EXPECT_EQ(SceneWhooshClip(), menuWhoosh);
}

TEST_F(TweenersTest, RectTweenerWhooshesWhenItEndsAndOnlyThen) {
  struct Case {
    bool isLoop, isSound, sceneHasClip;
    int shots;
  };
  // Only a tween that ends, has isSound set and finds a clip makes a shot. The looping row never
  // ends, so it stays silent although sound and clip are both there.
  for (Case c : {Case{false, true, true, 1}, Case{false, true, false, 0}, Case{true, true, true, 0},
                 Case{false, false, true, 0}}) {
    AddGameplayController();
    model->WhooshFX = c.sceneHasClip ? Clip("whoosh", 2.0f) : nullptr;
    GameObject& go = Configured("Panel", [&](GameObject& o) {
      auto& tweener = o.AddComponent<RectTweener>();
      tweener.tweenType = RectTweener::TweenType::Position;
      tweener.endVector = {0, 100, 0};
      tweener.duration = 0.5f;
      tweener.isLoop = c.isLoop;
      tweener.isSound = c.isSound;
    });
    Seconds(0.4);
    auto* source = go.GetComponent<AudioSource>();
    // At 0.4 s of a 0.5 s tween there is no source yet: it is added at the end, not on enable.
    EXPECT_EQ(source, nullptr);
    Seconds(0.3);
    source = go.GetComponent<AudioSource>();
    // A finished sounding tween gains a source even when there is nothing to play on it.
    EXPECT_EQ(source != nullptr, c.isSound && !c.isLoop);
    EXPECT_EQ(source ? source->oneShotCount() : 0, c.shots);
    engine.DestroyImmediate(&go);
    // Takes the controller away with its clip, so the next round's lookup can find only the
    // controller that round adds.
    engine.DestroyImmediate(&model->gameObject());
  }
}

// Re-enabling mid-way starts over from startVector; the first motion is gone and never ends with
// its whoosh.
TEST_F(TweenersTest, RectTweenerRestartsCleanlyOnAQuickReenable) {
  AddGameplayController();
  model->WhooshFX = Clip("whoosh", 2.0f);
  RectTweener* tweener = nullptr;
  GameObject& go = Configured("Panel", [&](GameObject& o) {
    tweener = &o.AddComponent<RectTweener>();
    tweener->tweenType = RectTweener::TweenType::Position;
    tweener->endVector = {0, 100, 0};
    tweener->isSound = true;
  });
  Seconds(0.5);
  tweener->SetEnabled(false);
  tweener->SetEnabled(true);
  auto* rect = go.GetComponent<RectTransform>();
  // Checked before any frame runs: enabling writes startVector immediately.
  EXPECT_EQ(rect->anchoredPosition3D(), Vec3(0.0f));
  // The first motion had 0.5 s left when it was cut off, so a surviving one would have ended and
  // added its source by now.
  Seconds(0.6);  // past the end of the first motion
  EXPECT_EQ(go.GetComponent<AudioSource>(), nullptr);
  EXPECT_NEAR(rect->anchoredPosition().y, 60.0f, 2.0f);  // linear, 0.6 s into the second
  Seconds(0.5);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 100.0f);
  ASSERT_NE(go.GetComponent<AudioSource>(), nullptr);
  EXPECT_EQ(go.GetComponent<AudioSource>()->oneShotCount(), 1);
}

TEST_F(TweenersTest, HeartBreathesOnOneAxisAtATimeBackAndForth) {
  GameObject& go = Configured("Heart", [](GameObject& o) { o.AddComponent<HeartTweener>(); });
  const Transform& t = go.transform();
  EXPECT_EQ(t.localScale(), Vec3(0.95f));
  // 1 s per half, then the whole line backwards.
  const struct {
    double at;
    Vec3 scale;
  } marks[] = {{1.0, {0.95f, 0.89f, 0.95f}},
               {2.0, {0.89f, 0.95f, 0.95f}},
               {3.0, {0.95f, 0.89f, 0.95f}},
               {4.0, {0.95f, 0.95f, 0.95f}},
               {6.0, {0.89f, 0.95f, 0.95f}}};
  double now = 0.0;
  for (const auto& m : marks) {
    // The marks are absolute times while Seconds advances by a span, so only the difference is
    // stepped.
    Seconds(m.at - now);
    now = m.at;
    // The tolerance is under a tenth of the 0.06 breath, so a resting axis cannot pass for a
    // shrunken one.
    EXPECT_NEAR(t.localScale().x, m.scale.x, 5e-3f) << m.at;
    EXPECT_NEAR(t.localScale().y, m.scale.y, 5e-3f) << m.at;
    EXPECT_NEAR(t.localScale().z, m.scale.z, 5e-3f) << m.at;
  }
}

TEST_F(TweenersTest, FadeTweenerIsHeldByAFrozenGameAndRunsWhenTimeDoes) {
  Time::SetTimeScale(0.0f);
  GameObject& go = Configured("Panel", [](GameObject& o) {
    auto& fade = o.AddComponent<FadeTweener>();
    fade.startFadeValue = 0.2f;
    fade.endFadeValue = 0.8f;
  });
  auto* group = go.GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);  // added for the fade
  Seconds(3.0);
  // The start value is written even though time stands still; only the progress from it waits.
  EXPECT_FLOAT_EQ(group->alpha, 0.2f);
  Time::SetTimeScale(1.0f);
  Seconds(0.5);
  // Loose bounds on purpose: they show the fade is under way without fixing its curve.
  EXPECT_GT(group->alpha, 0.3f);
  EXPECT_LT(group->alpha, 0.8f);
  Seconds(0.6);
  EXPECT_FLOAT_EQ(group->alpha, 0.8f);
}

}  // namespace
}  // namespace mech::test
