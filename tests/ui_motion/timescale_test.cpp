// Which motions a frozen game holds: those on game time stop at a time scale of 0, those on real
// time go on. Every component here stands in a scene of its own, with no gameplay or menu
// controller.
#include "menu/animation_handler.h"
#include "ui_motion/bezeir_follow.h"
#include "ui_motion/blinking_tweener.h"
#include "ui_motion/fade_tweener.h"
#include "ui_motion/heart_tweener.h"
#include "ui_motion/rect_tweener.h"
#include "ui_motion/rotate.h"
#include "ui_motion/sprite_animation_manager.h"
#include "ui_motion/transform_tweener.h"
#include "ui_motion/tween_manager.h"
#include "ui_motion/vibrator.h"
#include "ui_motion_fixture.h"

namespace mech::test {
namespace {

class TimeScaleTest : public UiMotionTest {};

struct Case {
  const char* name;
  // Serves twice: as the expected answer while time is frozen, and as the filter for the second
  // phase, which checks only the false rows again.
  bool runsFrozen;
  // Called by Configured before the component's first enable, so the fields it sets are in place
  // when the motion starts.
  std::function<void(GameObject&)> build;
  std::function<Vec4(GameObject&)> probe;  // whatever the component moves
};

Vec4 Scale(GameObject& go) { return Vec4(go.transform().localScale(), 0.0f); }
// Packs position and z angle into one value, so either a slide or a turn about z makes the
// comparison differ.
Vec4 Place(GameObject& go) { return Vec4(go.transform().position(), ZAngle(go.transform())); }

// Runs all ten components side by side, first frozen and then running, and compares both phases
// with one baseline. A row's probe must read something that differs 31 frames after that baseline,
// or the row fails even though its component moves.
TEST_F(TimeScaleTest, AFrozenGameHoldsGameTimeMotionsAndNotRealTimeOnes) {
  const Case cases[] = {
      {"RectTweener", true,
       [](GameObject& go) {
         auto& t = go.AddComponent<RectTweener>();
         t.startVector = Vec3(1.0f), t.endVector = Vec3(2.0f);
       },
       Scale},
      {"TransformTweener", true,
       [](GameObject& go) {
         auto& t = go.AddComponent<TransformTweener>();
         t.tweenType = TransformTweener::TweenType::Position;
         t.endVector = {10, 0, 0}, t.duration = 1.0f;
       },
       Place},
      {"HeartTweener", true, [](GameObject& go) { go.AddComponent<HeartTweener>(); }, Scale},
      {"BlinkingTweener", true,
       [](GameObject& go) {
         go.AddComponent<Image>();
         // The 31 frames last about half a second, so a showing of 0.25 s ends in time for the
         // probe to catch the image hidden.
         go.AddComponent<BlinkingTweener>().onDuration = 0.25f;
       },
       [](GameObject& go) { return Vec4(go.GetComponent<Image>()->enabled() ? 1.0f : 0.0f); }},
      {"TweenManager", true,
       [](GameObject& go) {
         auto& m = go.AddComponent<TweenManager>();
         // With the default end of 0 the slide would run from 0 to 0 and the probe would see no
         // movement.
         m.endY = 100;
       },
       [](GameObject& go) { return Vec4(go.GetComponent<RectTransform>()->anchoredPosition(), 0, 0); }},
      {"Rotate", true,
       [](GameObject& go) {
         // The turn has to be about z, the one angle that Place reads.
         go.AddComponent<Rotate>().rot = {0, 0, 90};
       },
       Place},
      {"SpriteAnimationManager", true,
       [](GameObject& go) {
         go.AddComponent<Image>();
         go.AddComponent<SpriteAnimationManager>().sprites = {Sprite{"a"}, Sprite{"b"}};
       },
       [](GameObject& go) { return Vec4(go.GetComponent<Image>()->sprite.name == "a" ? 1.0f : 0.0f); }},
      {"FadeTweener", false, [](GameObject& go) { go.AddComponent<FadeTweener>(); },
       [](GameObject& go) { return Vec4(go.GetComponent<CanvasGroup>()->alpha); }},
      {"Vibrator", false, [](GameObject& go) { go.AddComponent<Vibrator>(); },
       [](GameObject& go) { return Place(go) + Scale(go); }},
      {"BezeirFollow", false,
       [](GameObject& go) {
         // The route's four points lie on the line y = x from (0, 0) to (3, 3), so progress
         // between them changes the position.
         GameObject& route = Engine::Get().CreateObject("Route");
         for (float x : {0.0f, 1.0f, 2.0f, 3.0f})
           Engine::Get().CreateObject("P", &route.transform()).transform().SetPosition({x, x, 0});
         go.AddComponent<BezeirFollow>().routes = {Ref<Transform>(route.transform())};
       },
       Place},
  };
  // Frozen before anything is built, so no game-time motion can advance before its baseline is
  // taken.
  Time::SetTimeScale(0.0f);
  std::vector<GameObject*> objects;
  std::vector<Vec4> before;
  for (const Case& c : cases) objects.push_back(&Configured(c.name, c.build));
  Frames(1);  // components that act from their first frame (the flight) have started
  for (size_t i = 0; i < std::size(cases); i++) before.push_back(cases[i].probe(*objects[i]));
  // Frozen, the two-page flip-book turns a page every frame: an odd count shows the other page.
  Frames(31);
  for (size_t i = 0; i < std::size(cases); i++) {
    // An exact comparison: a held motion must not drift at all.
    bool moved = cases[i].probe(*objects[i]) != before[i];
    EXPECT_EQ(moved, cases[i].runsFrozen) << cases[i].name;
  }
  Time::SetTimeScale(1.0f);
  Frames(31);
  // Still measured against the frozen baseline, which proves that the held motions were waiting
  // and not simply broken.
  for (size_t i = 0; i < std::size(cases); i++)
    if (!cases[i].runsFrozen) EXPECT_NE(cases[i].probe(*objects[i]), before[i]) << cases[i].name << " once time runs";
}

}  // namespace
}  // namespace mech::test
