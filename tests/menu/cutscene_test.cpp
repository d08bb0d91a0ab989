// The cutscene frame, the camera fly-through and the menu's background cycle.
#include <gtest/gtest.h>

#include <cmath>

#include "menu/cutscene_tweener.h"
#include "menu/cutscene_ui.h"
#include "menu/main_menu_cutscene.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui.h"
#include "ui_motion/rect_tweener.h"

namespace mech::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class CutsceneTest : public ::testing::Test {
 protected:
  // Settings stay in memory, so a run neither reads nor changes stored ones. The fixed seed makes
  // the random-start test draw the same numbers each time.
  void SetUp() override {
    Log::SetEcho(false);
    Prefs::UseMemory();
    Random::InitState(5);
  }
  void TearDown() override {
    Log::SetEcho(true);
    // Registered scenes are static and would otherwise still be there for the next test.
    SceneRegistry::Clear();
  }
  void Frames(int n) {
    for (int i = 0; i < n; i++) engine.Frame(kFrame);
  }
  // Rounds to whole frames, so 2.0 + kFrame is exactly 121 frames and not 120 through a
  // floating-point loss.
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
  Transform& Point(const std::string& name, Vec3 at, Vec3 euler = Vec3(0.0f)) {
    GameObject& go = engine.CreateObject(name);
    go.transform().SetPosition(at);
    go.transform().SetEulerAngles(euler);
    return go.transform();
  }
  Engine engine;
};

// ---------------------------------------------------------------- the frame

struct Ribbon {
  GameObject* object;
  RectTransform* rect;
};

// Puts two disabled tweeners on one object, first the way in (off to on), then the way out. The
// order matters: the test reads index 0 as in and index 1 as out. Both start disabled so that
// nothing moves before a cutscene starts.
Ribbon MakeRibbon(Engine& engine, GameObject& canvas, const char* name, float off, float on) {
  GameObject& go = engine.CreateObject(name, &canvas.transform());
  auto& rect = go.AddComponent<RectTransform>();
  rect.SetAnchoredPosition3D({0.0f, off, 0.0f});
  for (auto [from, to] : {std::pair{off, on}, std::pair{on, off}}) {
    auto& t = go.AddComponent<RectTweener>();
    t.tweenType = RectTweener::TweenType::Position;
    t.startVector = {0.0f, from, 0.0f};
    t.endVector = {0.0f, to, 0.0f};
    t.duration = 0.5f;
    t.SetEnabled(false);
  }
  return {&go, &rect};
}

TEST_F(CutsceneTest, RibbonsComeInWithTheCaptionAndGoOutKeepingIt) {
  GameObject& canvas = engine.CreateObject("CutsceneCanvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  // The ribbons mirror each other: the top one rests at 50 and comes in to -50, the bottom one
  // does the opposite.
  Ribbon top = MakeRibbon(engine, canvas, "Top", 50.0f, -50.0f);
  Ribbon bottom = MakeRibbon(engine, canvas, "Bottom", -50.0f, 50.0f);
  GameObject& label = engine.CreateObject("Caption", &canvas.transform());
  label.AddComponent<RectTransform>();
  auto& caption = label.AddComponent<Text>();
  caption.text = "old";
  GameObject& holder = engine.CreateObject("CutsceneUI");
  // The holder stays inactive while its references are filled in, so that they are there when
  // activation makes it look for the tweeners.
  holder.SetActive(false);
  auto& ui = holder.AddComponent<CutsceneUI>();
  ui.topRibbon = Ref<GameObject>(top.object);
  ui.bottomRibbon = Ref<GameObject>(bottom.object);
  ui.cutsceneText = Ref<Text>(&caption);
  holder.SetActive(true);
  ASSERT_EQ(ui.topTweeners().size(), 2u);
  ASSERT_EQ(ui.bottomTweeners().size(), 2u);

  // An empty caption is still a caption: it has to replace the old text, not leave it standing.
  ui.StartCutscene("");
  EXPECT_TRUE(ui.isCutscene);
  EXPECT_EQ(caption.text, "");
  EXPECT_TRUE(ui.topTweeners()[0]->enabled());
  EXPECT_FALSE(ui.topTweeners()[1]->enabled());
  // A little longer than the tweeners' 0.5 s, so both ribbons have arrived.
  Seconds(0.6);
  EXPECT_NEAR(top.rect->anchoredPosition().y, -50.0f, 1e-3f);
  EXPECT_NEAR(bottom.rect->anchoredPosition().y, 50.0f, 1e-3f);

  // A second start while running changes the caption and nothing else: no motion starts over.
  ui.StartCutscene("BOSS");
  Frames(1);
  EXPECT_EQ(caption.text, "BOSS");
  EXPECT_NEAR(top.rect->anchoredPosition().y, -50.0f, 1e-3f);

  ui.EndCutscene();
  EXPECT_FALSE(ui.isCutscene);
  // The two tweeners drive the same position, so the way in must be off while the way out runs.
  EXPECT_FALSE(ui.topTweeners()[0]->enabled());
  EXPECT_TRUE(ui.topTweeners()[1]->enabled());
  Seconds(0.6);
  EXPECT_NEAR(top.rect->anchoredPosition().y, 50.0f, 1e-3f);
  EXPECT_NEAR(bottom.rect->anchoredPosition().y, -50.0f, 1e-3f);
  EXPECT_EQ(caption.text, "BOSS") << "the caption keeps its text";
  // The ribbons are already out. If the way out ran again, they would still end at 50, so the flag
  // is checked as well.
  ui.EndCutscene();  // a second end changes nothing
  Seconds(0.6);
  EXPECT_NEAR(top.rect->anchoredPosition().y, 50.0f, 1e-3f);
  EXPECT_FALSE(ui.isCutscene);
}

// ---------------------------------------------------------------- the fly-through

class FlyThroughTest : public CutsceneTest {
 protected:
  // Builds a fly-through with one shot per duration and leaves its owner inactive. The test
  // activates it, and the first shot starts then with all fields set. The fade image begins fully
  // transparent, so black at the start can only come from the shot.
  CutsceneTweener& Make(std::vector<float> durations, bool random, bool loop) {
    camera = &engine.CreateObject("Camera");
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    GameObject& fadeObject = engine.CreateObject("Fade", &canvas.transform());
    fadeObject.AddComponent<RectTransform>();
    fade = &fadeObject.AddComponent<Image>();
    fade->color = Color{0.0f, 0.0f, 0.0f, 0.0f};
    owner = &engine.CreateObject("FlyThrough");
    owner->SetActive(false);
    auto& tw = owner->AddComponent<CutsceneTweener>();
    tw.isRandom = random;
    tw.isLoop = loop;
    tw.cameraObject = Ref<GameObject>(camera);
    tw.fadeImage = Ref<Image>(fade);
    for (size_t i = 0; i < durations.size(); i++) {
      // Shots lie 100 apart and are 10 long, so the ranges of x never overlap.
      float x = 100.0f * static_cast<float>(i);
      tw.cutscenes.push_back({Ref<Transform>(&Point("Start" + std::to_string(i), {x, 5.0f, 0.0f})),
                              Ref<Transform>(&Point("End" + std::to_string(i), {x + 10.0f, 5.0f, 20.0f}, {0, 90, 0})),
                              durations[i]});
    }
    return tw;
  }
  float CameraX() const { return camera->transform().position().x; }
  GameObject* camera = nullptr;
  GameObject* owner = nullptr;
  Image* fade = nullptr;
};

// Shot i starts at x = 100 i and ends at 100 i + 10: the camera's x says which shot is playing.
TEST_F(FlyThroughTest, ThreeShotsNeitherRandomNorLoopingPlayOnceEachAndEndOnBlack) {
  CutsceneTweener& tw = Make({2.0f, 2.0f, 10.0f}, false, false);
  owner->SetActive(true);
  EXPECT_EQ(tw.sceneIndex(), 0);
  EXPECT_NEAR(CameraX(), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(fade->color.a, 1.0f) << "each shot opens from black";
  Seconds(1.0);
  EXPECT_GT(CameraX(), 0.5f);  // on its way (the default ease, so not at any exact point)
  EXPECT_LT(CameraX(), 9.5f);
  // The extra frame carries the clock over the two-second mark, where the next shot starts. The
  // camera has hardly moved by then, hence the tolerance of 1.
  Seconds(1.0 + kFrame);
  EXPECT_EQ(tw.sceneIndex(), 1);
  EXPECT_NEAR(CameraX(), 100.0f, 1.0f);
  Seconds(2.0);
  EXPECT_EQ(tw.sceneIndex(), 2);
  // The 10 s shot: in from black over its first second, out from 9 s over one, next step at 10 s.
  Seconds(0.5);
  // Halfway through the one-second fade; the bounds only ask that it is neither black nor clear,
  // whatever the ease.
  EXPECT_GT(fade->color.a, 0.05f);
  EXPECT_LT(fade->color.a, 0.95f);
  Seconds(0.6);
  EXPECT_FLOAT_EQ(fade->color.a, 0.0f);
  Seconds(7.8);  // 8.9 s into the shot
  EXPECT_FLOAT_EQ(fade->color.a, 0.0f);
  Seconds(0.6);  // 9.5 s
  EXPECT_GT(fade->color.a, 0.05f);
  EXPECT_LT(fade->color.a, 0.95f);
  Seconds(1.0);
  // The index runs one past the last shot, to 3 for three shots, so it must not be used to look up
  // a shot once the fly-through has ended.
  EXPECT_EQ(tw.sceneIndex(), 3) << "the step past the last shot";
  EXPECT_EQ(tw.shotsStarted(), 3) << "each shot once";
  EXPECT_NEAR(CameraX(), 210.0f, 1e-3f) << "the camera stays at the end of the last shot";
  EXPECT_FLOAT_EQ(fade->color.a, 1.0f) << "ends on black";
  // Longer than any of the shots, so a step still pending would have run and raised the count.
  Seconds(12.0);
  EXPECT_EQ(tw.shotsStarted(), 3);
  EXPECT_NEAR(CameraX(), 210.0f, 1e-3f);
}

TEST_F(FlyThroughTest, ALoopWrapsToTheFirstShot) {
  CutsceneTweener& tw = Make({1.0f, 1.0f}, false, true);
  owner->SetActive(true);
  Seconds(2.0 + kFrame);
  EXPECT_EQ(tw.sceneIndex(), 0);
  // Two shots of one second have played and the first has begun again, so three starts are counted
  // with the index back at 0.
  EXPECT_EQ(tw.shotsStarted(), 3);
  EXPECT_LT(CameraX(), 10.0f);
}

// A random start lands on -1..n-1 and plays the shot after it: shot 0 comes up twice as often.
TEST_F(FlyThroughTest, ARandomStartFavoursTheFirstShotTwice) {
  std::vector<int> firsts(3, 0);
  // A new engine for each run, because the random start is drawn when the fly-through is
  // activated. isRandom is left at its default, and the spread of the results shows that it is on.
  for (int run = 0; run < 400; run++) {
    Engine e;
    GameObject& cam = e.CreateObject("Camera");
    GameObject& go = e.CreateObject("FlyThrough");
    go.SetActive(false);
    auto& tw = go.AddComponent<CutsceneTweener>();
    tw.cameraObject = Ref<GameObject>(&cam);
    // The shots have no end points, since only the index of the first shot is of interest.
    for (int i = 0; i < 3; i++) tw.cutscenes.push_back({{}, {}, 5.0f});
    go.SetActive(true);
    ASSERT_GE(tw.sceneIndex(), 0);
    ASSERT_LT(tw.sceneIndex(), 3);
    firsts[static_cast<size_t>(tw.sceneIndex())]++;
  }
  // With three shots the draw is -1, 0, 1 or 2 and the next shot is played: -1 gives 0, 0 gives 1,
  // 1 gives 2, and 2 wraps to 0. So shot 0 gets two chances in four. At 400 runs the margin of
  // 0.08 is more than three standard deviations.
  EXPECT_NEAR(firsts[0] / 400.0, 0.5, 0.08);
  EXPECT_NEAR(firsts[1] / 400.0, 0.25, 0.08);
  EXPECT_NEAR(firsts[2] / 400.0, 0.25, 0.08);
}

// Deactivating leaves the pending step to run; a scene load during a shot destroys the object and
// its pending steps with it, so nothing runs on it afterwards.
TEST_F(FlyThroughTest, APendingStepOutlivesADeactivationButNotASceneLoad) {
  CutsceneTweener& tw = Make({1.0f, 1.0f}, false, true);
  owner->SetActive(true);
  Seconds(0.5);
  owner->SetActive(false);
  // Deactivation must leave the picture clear, wherever the fade stood, or the screen would stay
  // dark with nothing left to lighten it.
  EXPECT_FLOAT_EQ(fade->color.a, 0.0f);
  // Now 1.1 s after the start, just past the step due at 1 s.
  Seconds(0.6);
  EXPECT_EQ(tw.shotsStarted(), 2) << "the step scheduled before the deactivation still ran";

  SceneRegistry::Register(0, "next", [](Engine& e) { e.CreateObject("NextSceneRoot"); });
  // The camera outlives the load, as a camera of the next scene might: a stray step of the old
  // fly-through would move it to the start of another shot.
  engine.DontDestroyOnLoad(*camera);
  owner->SetActive(true);
  // Taken before the load, because the plain pointer must not be used once the object is
  // destroyed, while the handle can be asked.
  Ref<GameObject> ownerRef(owner);
  Seconds(0.5);
  engine.LoadScene(0);
  Frames(1);
  ASSERT_FALSE(ownerRef) << "the load removed the fly-through";
  ASSERT_NE(engine.Find("NextSceneRoot"), nullptr);
  // No shot has a point at -7, so any stray step would show as a change of x.
  camera->transform().SetPosition({-7.0f, 0.0f, 0.0f});
  Seconds(3.0);  // past every step it had scheduled
  EXPECT_NEAR(CameraX(), -7.0f, 1e-4f);
}

// ---------------------------------------------------------------- the menu background

TEST_F(CutsceneTest, TheBackgroundCycleShowsOneEntryAtATimeForItsClipLength) {
  struct Case {
    std::vector<float> lengths;
    std::vector<int> shownEachHalfSecond;  // index shown at 0.25 s, 0.75 s, ...
  };
  // For lengths 1, 0.5 and 1.5 the entries change at 1.0, 1.5 and 3.0 s. The samples at 0.25 and
  // 0.75 s see entry 0, 1.25 s sees entry 1, the next three see entry 2, and from 3.25 s it is
  // entry 0 again. The single entry must stay shown when it follows itself.
  for (const Case& c : {Case{{1.0f, 0.5f, 1.5f}, {0, 0, 1, 2, 2, 2, 0, 0}}, Case{{1.0f}, {0, 0, 0, 0}}}) {
    Engine e;
    GameObject& root = e.CreateObject("Background");
    root.SetActive(false);
    auto& cycle = root.AddComponent<MainMenuCutscene>();
    std::vector<GameObject*> objects;
    for (size_t i = 0; i < c.lengths.size(); i++) {
      GameObject& entry = e.CreateObject("Entry" + std::to_string(i));
      auto& t = entry.AddComponent<AnimationTransition>();
      t.animationClip = AnimationClip::Create("Clip", c.lengths[i]);
      GameObject& shown = e.CreateObject("Shown" + std::to_string(i));
      t.animatingObject = Ref<GameObject>(&shown);
      objects.push_back(&shown);
      cycle.animationTransition.emplace_back(&t);
    }
    root.SetActive(true);
    for (size_t k = 0; k < c.shownEachHalfSecond.size(); k++) {
      // A first step of 15 frames puts the samples at the middle of each half second, well away
      // from the changes, so a frame of drift does not matter.
      for (int f = 0; f < (k == 0 ? 15 : 30); f++) e.Frame(kFrame);
      // Looks at every entry, so one that was left on beside the right one is caught too.
      for (size_t i = 0; i < objects.size(); i++)
        EXPECT_EQ(objects[i]->activeSelf(), static_cast<int>(i) == c.shownEachHalfSecond[k])
            << c.lengths.size() << " entries, at " << 0.25 + 0.5 * k << " s, entry " << i;
    }
  }
}

TEST_F(CutsceneTest, TheBackgroundCycleStopsWithItsScene) {
  SceneRegistry::Register(0, "next", [](Engine& e) { e.CreateObject("NextSceneRoot"); });
  GameObject& root = engine.CreateObject("Background");
  root.SetActive(false);
  auto& cycle = root.AddComponent<MainMenuCutscene>();
  GameObject& entry = engine.CreateObject("Entry");
  auto& t = entry.AddComponent<AnimationTransition>();
  t.animationClip = AnimationClip::Create("Clip", 0.5f);
  // The shown object outlives the load: a stray step of the old cycle would show it again.
  GameObject& shown = engine.CreateObject("Shown");
  engine.DontDestroyOnLoad(shown);
  t.animatingObject = Ref<GameObject>(&shown);
  cycle.animationTransition.emplace_back(&t);
  root.SetActive(true);
  // Well inside the 0.5 s clip, so the change to the next entry is still pending when the scene
  // goes.
  Seconds(0.2);
  engine.LoadScene(0);
  Frames(1);
  ASSERT_NE(engine.Find("NextSceneRoot"), nullptr);
  // Hidden by hand: with a single entry, any surviving step of the cycle would turn it on again.
  shown.SetActive(false);
  // Four clip lengths, so several steps would have come due.
  Seconds(2.0);
  EXPECT_FALSE(shown.activeSelf());
}

}  // namespace
}  // namespace mech::test
