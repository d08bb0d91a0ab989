/*
 * Runs the small animation components frame by frame and checks what they have done at chosen
 * moments. Each test builds its objects, sets the fields, lets a counted stretch of time pass and
 * reads angles, active flags or sprites just before and just after the expected change. Since a
 * change can only show on a frame, moments are compared with a margin of a few frames. Some
 * components follow real time and others game time, which is why several tests vary the time scale
 * or read the unscaled clock.
 */
#include "gameplay/level_end.h"
#include "platform/anim/legacy_animation.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "ui_motion/animation_event.h"
#include "ui_motion/animation_speed_controller.h"
#include "ui_motion/bezeir_follow.h"
#include "ui_motion/camera_shake.h"
#include "ui_motion/effect_event.h"
#include "ui_motion/enable_object_after_animation.h"
#include "ui_motion/rotate.h"
#include "ui_motion/sprite_animation_manager.h"
#include "ui_motion/vibrator.h"
#include "ui_motion_fixture.h"

namespace mech::test {
namespace {

class AnimationHelpersTest : public UiMotionTest {};

// Moments (real seconds) at which the badge starts rocking away from its rest angle after a
// stillness (inside a wiggle it passes its rest angle at every second swing).
std::vector<double> WiggleStarts(const Transform& badge, double seconds) {
  // Steps the engine itself and looks at the badge after every frame, so calling it also moves the
  // test's clock on by the given seconds.
  std::vector<double> starts;
  double lastMoving = -1.0;
  // Rounded, because a quotient just under a whole number would otherwise lose a frame.
  for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; i++) {
    Engine::Get().Frame(kFrame);
    const double now = Time::unscaledTime();
    if (std::abs(ZAngle(badge) - Vibrator::kRestAngle) <= 0.5f) continue;
    // A swing through the rest angle lasts far less than 0.3 s, while the stillness between
    // wiggles lasts about 0.75 s (1.5 s less ten swings of 0.075 s). The gap therefore tells a new
    // wiggle from a pass through the middle. A negative lastMoving means that no movement has been
    // seen yet.
    if (lastMoving < 0.0 || now - lastMoving > 0.3) starts.push_back(now);
    lastMoving = now;
  }
  return starts;
}

TEST_F(AnimationHelpersTest, VibratorWigglesEveryOneAndAHalfSecondsOverASlowPulse) {
  GameObject& badge = Configured("Badge", [](GameObject& o) { o.AddComponent<Vibrator>(); });
  EXPECT_NEAR(ZAngle(badge.transform()), -15.0f, 1e-3f);
  const double enabledAt = Time::unscaledTime();
  std::vector<double> starts = WiggleStarts(badge.transform(), 5.0);
  // Wiggles begin at 0, 1.5, 3.0 and 4.5 s; the next, at 6.0 s, lies outside the 5 s watched.
  ASSERT_EQ(starts.size(), 4u);
  for (size_t i = 0; i < starts.size(); i++)
    EXPECT_NEAR(starts[i] - enabledAt, 1.5 * static_cast<double>(i), 2.5 * kFrame) << "wiggle " << i;

  // Each wiggle is ten swings of 0.075 s and ends back on the rest angle; the pulse is 1 s each way.
  Transform& t = badge.transform();
  Seconds(2.0);  // 7.0 s: between the wiggles of 6.0 s and 7.5 s
  EXPECT_NEAR(ZAngle(t), -15.0f, 0.5f);
  EXPECT_NEAR(t.localScale().x, 1.1f, 0.01f);  // an odd second: at the top of the pulse
  // 8.0 s, an even second, so the pulse is back at its low end. A wiggle is under way then, so
  // only the scale is checked.
  Seconds(1.0);
  EXPECT_NEAR(t.localScale().x, 1.0f, 0.01f);

  // Inactive: both stop where they are; active again: from -15 degrees, a wiggle at once.
  badge.SetActive(false);
  Seconds(0.3);
  // An angle set by hand, well away from rest: a wiggle still running would overwrite it during
  // the next 2 s.
  t.SetEulerAngles({0, 0, 40});
  Vec3 scale = t.localScale();
  Seconds(2.0);
  EXPECT_NEAR(ZAngle(t), 40.0f, 1e-3f);
  EXPECT_EQ(t.localScale(), scale);
  badge.SetActive(true);
  // Read with no frame in between, so the rest angle is restored by the activation itself.
  EXPECT_NEAR(ZAngle(t), -15.0f, 1e-3f);
  const double back = Time::unscaledTime();
  // 1.7 s takes in the wiggles at 0 and 1.5 s but not the one at 3.0 s. The rhythm is counted from
  // the new activation, not from the first.
  starts = WiggleStarts(t, 1.7);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_NEAR(starts[0] - back, 0.0, 2.5 * kFrame);
  EXPECT_NEAR(starts[1] - back, 1.5, 2.5 * kFrame);
}

TEST_F(AnimationHelpersTest, EnableObjectAfterAnimationHandsOverAndSwitchesCamerasOnlyAtTheLastEnemy) {
  // The cameras switch only when all three hold: a gameplay controller, the last target reached
  // and a last bullet camera to switch from. The first three cases each lack at least one.
  struct Case {
    bool controller, isLastEnemy, lastBulletCamera, switches;
  };
  for (Case c : {Case{false, false, false, false}, Case{true, false, true, false}, Case{true, true, false, false},
                 Case{true, true, true, true}}) {
    GameplayController* gc = c.controller ? &AddGameplayController() : nullptr;
    GameObject& next = engine.CreateObject("Next");
    GameObject& ownCamera = engine.CreateObject("OwnCamera");
    GameObject& bulletCamera = engine.CreateObject("BulletCamera");
    next.SetActive(false);
    ownCamera.SetActive(false);
    CanvasGroup* fade = nullptr;
    if (gc) {
      gc->phase.SetReached(LevelPhase::LastTarget, c.isLastEnemy);
      if (c.lastBulletCamera) gc->Part<LevelEnd>().currentLastBulletCamera = Ref<GameObject>(bulletCamera);
      fade = &engine.CreateObject("Fade").AddComponent<CanvasGroup>();
      model->FadeImage = Ref<CanvasGroup>(fade);
    }
    GameObject& self = Configured("Intro", [&](GameObject& o) {
      auto& e = o.AddComponent<EnableObjectAfterAnimation>();
      // The clip's length of 1 s sets the hand-over, and the fade starts 0.2 s earlier, at 0.8 s.
      // The checks at 0.75, 0.9 and 1.05 s stand on either side of these two moments.
      e.waitingClip = AnimationClip::Create("Intro", 1.0f);
      e.activatingObjects = {Ref<GameObject>(next)};
      e.cameraObject = Ref<GameObject>(ownCamera);
    });
    Seconds(0.75);
    if (fade) EXPECT_FLOAT_EQ(fade->alpha, 1.0f);
    Seconds(0.15);  // 0.9 s: the fade asked for 0.2 s before the hand-over
    if (fade) EXPECT_LT(fade->alpha, 1.0f);
    EXPECT_FALSE(next.activeSelf());
    EXPECT_TRUE(self.activeSelf());
    Seconds(0.15);
    EXPECT_TRUE(next.activeSelf());
    EXPECT_FALSE(self.activeSelf());
    EXPECT_EQ(ownCamera.activeSelf(), c.switches);
    // The bullet camera starts active and is put out only by the switch. In the other cases it
    // must stay on, even where the controller never heard of it.
    EXPECT_EQ(bulletCamera.activeSelf(), !c.switches);
    // 1.35 s in all; a fade begun at 0.8 s and lasting 0.35 s is over by 1.15 s.
    Seconds(0.3);
    if (fade) EXPECT_FLOAT_EQ(fade->alpha, 0.0f);  // 0.35 s of real time
    // Removed at once, so the next case cannot find this one's controller or objects.
    for (GameObject* go : {&next, &ownCamera, &bulletCamera, &self}) engine.DestroyImmediate(go);
    if (gc) engine.DestroyImmediate(&gc->gameObject());
  }
}

TEST_F(AnimationHelpersTest, AnimationEventSwitchesAtItsMomentsEvenAfterItsObjectWentInactive) {
  GameObject& on = engine.CreateObject("On");
  GameObject& off = engine.CreateObject("Off");
  on.SetActive(false);
  GameObject& self = Configured("Shot", [&](GameObject& o) {
    auto& e = o.AddComponent<AnimationEvent>();
    e.ObjectsToEnable = {Ref<GameObject>(on)};
    e.ObjectsToDisable = {Ref<GameObject>(off)};
  });
  Seconds(0.1);
  // Put away long before either moment, so both switches must come from a wait that does not
  // depend on the object being active.
  self.SetActive(false);
  // 1.2 s in all, just short of the first switch. The enabling falls between 1.2 and 1.3 s and the
  // disabling between 1.3 and 1.55 s.
  Seconds(1.1);
  EXPECT_FALSE(on.activeSelf());
  Seconds(0.1);  // 1.3 s
  EXPECT_TRUE(on.activeSelf());
  EXPECT_TRUE(off.activeSelf());
  Seconds(0.25);  // 1.55 s
  EXPECT_FALSE(off.activeSelf());
}

TEST_F(AnimationHelpersTest, AnimationSpeedControllerPlaysItsClipAtItsSpeed) {
  AnimationClipPtr idle = AnimationClip::Create("Idle", 2.0f, true), wave = AnimationClip::Create("Wave", 3.0f);
  Animation* animation = nullptr;
  Configured("Robot", [&](GameObject& o) {
    animation = &o.AddComponent<Animation>();
    // Idle is the component's own clip, so finding only Wave playing shows that the controller
    // chose the clip.
    animation->clip = idle;
    animation->AddClip(idle);
    animation->AddClip(wave);
    auto& speed = o.AddComponent<AnimationSpeedController>();
    speed.animationClip = wave;
    speed.speed = 2.5f;
  });
  EXPECT_TRUE(animation->IsPlaying("Wave"));
  EXPECT_FALSE(animation->IsPlaying("Idle"));
  Seconds(0.4);
  // 0.4 s at 2.5 times the speed is 1.0 s of clip time.
  EXPECT_NEAR(animation->State("Wave")->time, 1.0, 0.05);
}

TEST_F(AnimationHelpersTest, SpriteAnimationTurnsAPageAboutEverySecondFrameAndEveryFrameWhenFrozen) {
  for (float scale : {1.0f, 0.0f}) {
    Time::SetTimeScale(scale);
    Frames(1);  // a frame at this scale, which sets the pace of the first page
    Image* image = nullptr;
    Configured("Flipbook", [&](GameObject& o) {
      image = &o.AddComponent<Image>();
      auto& s = o.AddComponent<SpriteAnimationManager>();
      s.sprites = {Sprite{"a"}, Sprite{"b"}, Sprite{"c"}};
    });
    std::string seen = image->sprite.name;
    for (int i = 0; i < 12; i++) {
      Frames(1);
      // Adds a letter only when the page differs from the last one seen. This needs one-letter
      // names and different neighbouring pages, or a turn would go unnoticed. Twelve frames give
      // twelve turns when frozen and six at normal speed, plus the first page: 13 and 7 letters.
      if (image->sprite.name != std::string(1, seen.back())) seen += image->sprite.name;
    }
    // Frozen, the wait is 0: one page per frame; at normal speed 1.15 frames round up to two.
    EXPECT_EQ(seen, scale == 0.0f ? "abcabcabcabca" : "abcabca") << scale;
  }
  Time::SetTimeScale(1.0f);
  Image* still = nullptr;
  // With no sprites there is no page to turn to, and the image keeps the one it was given.
  Configured("Empty", [&](GameObject& o) {
    still = &o.AddComponent<Image>();
    still->sprite = Sprite{"kept"};
    o.AddComponent<SpriteAnimationManager>();
  });
  Frames(5);
  EXPECT_EQ(still->sprite.name, "kept");
}

TEST_F(AnimationHelpersTest, EffectEventPlacesItsEffectsAndOpensTheHitZoneForHalfASecond) {
  GameObject& character = engine.CreateObject("Character");
  auto& zone = character.AddComponent<SphereCollider>(1.0f, Vec3(0.0f), true);
  zone.SetEnabled(false);
  GameObject& point = engine.CreateObject("Hand", &character.transform());
  point.transform().SetPosition({1, 2, 3});
  GameObject& glow = engine.CreateObject("Glow", &character.transform());
  // Inactive while the fields are filled in, because the component hides its effect objects when
  // it comes alive and must know glow by then.
  character.SetActive(false);
  auto& effects = character.AddComponent<EffectEvent>();
  // The builders add nothing; an object with the right name in the right place is all that the
  // test looks for.
  effects.Effect = Prefab{"Slash", [](GameObject&) {}};
  effects.FlyingEffectTemplate = Prefab{"Fireball", [](GameObject&) {}};
  effects.AttachPoint = Ref<Transform>(point.transform());
  effects.CharacterEffect = Ref<GameObject>(glow);
  character.SetActive(true);
  EXPECT_FALSE(glow.activeSelf());  // effect objects start hidden

  // Called by name, as the clips' events call them.
  character.SendMessage("ActivateEffect");
  GameObject* slash = engine.Find("Slash");
  ASSERT_NE(slash, nullptr);
  EXPECT_TRUE(slash->activeInHierarchy());
  EXPECT_EQ(slash->transform().position(), Vec3(1, 2, 3));
  EXPECT_TRUE(zone.enabled());
  // 0.45 s and then 0.55 s after the call, on either side of the half second for which the zone
  // stays open.
  Seconds(0.45);
  EXPECT_TRUE(zone.enabled());
  Seconds(0.1);
  EXPECT_FALSE(zone.enabled());

  character.SendMessage("ActivateFlyingEffect");
  ASSERT_NE(engine.Find("Fireball"), nullptr);
  // The hand is at a height of 2, and the flying effect starts 0.2 above it.
  EXPECT_NEAR(engine.Find("Fireball")->transform().position().y, 2.2f, 1e-5f);
  character.SendMessage("ActivateCharacterEffect");
  EXPECT_TRUE(glow.activeSelf());
  character.SendMessage("ActivateAdditionalEffect");  // not set: nothing happens

  size_t errors = 0;
  // These two calls write their names as error lines. Filtering by text keeps other errors out of
  // the count, which allows one line for each call.
  for (const LogLine& line : Log::All())
    if (line.error && (line.text == "Activate Effect" || line.text == "Activate character Effect")) errors++;
  EXPECT_EQ(errors, 2u);
}

TEST_F(AnimationHelpersTest, RotateSpinsAtTheSameRateWhateverTheTimeScaleUntilStopped) {
  // 30 degrees times a speed of 2 is 60 degrees in one real second. At a scale of 0 no game time
  // passes, so only a spin driven by real time can get there.
  for (float scale : {1.0f, 0.1f, 0.0001f, 0.0f}) {
    Time::SetTimeScale(scale);
    auto& spin = engine.CreateObject("Spinner").AddComponent<Rotate>();
    spin.rot = {0, 0, 30};
    spin.speed = 2.0f;
    Seconds(1.0);
    EXPECT_NEAR(ZAngle(spin.transform()), 60.0f, 0.5f) << scale;
    spin.StopRotation();
    Seconds(1.0);
    EXPECT_NEAR(ZAngle(spin.transform()), 60.0f, 0.5f) << scale;
  }
}

TEST_F(AnimationHelpersTest, BezeirFollowFliesItsOneRouteAgainAndAgainFromTheStart) {
  const Vec2 p[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  EXPECT_EQ(BezeirFollow::CurvePoint(p, 0.0f), p[0]);
  EXPECT_EQ(BezeirFollow::CurvePoint(p, 1.0f), p[3]);
  // At one half, the cubic curve weighs its points 1/8, 3/8, 3/8 and 1/8: x is 3.75 + 1.25 = 5 and
  // y is 3.75 + 3.75 = 7.5.
  EXPECT_EQ(BezeirFollow::CurvePoint(p, 0.5f), Vec2(5.0f, 7.5f));

  GameObject& route = engine.CreateObject("Route");
  // The route's four children are the control points, in order. Their depth of 5 and the plane's
  // own of 3 are both ignored: the flight sets z to 0, as the loop checks.
  for (const Vec2& q : p) engine.CreateObject("P", &route.transform()).transform().SetPosition({q.x, q.y, 5.0f});
  GameObject& plane = engine.CreateObject("Plane");
  plane.transform().SetPosition({0, 0, 3});
  auto& follow = plane.AddComponent<BezeirFollow>();
  follow.routes = {Ref<Transform>(route.transform())};

  // About 2 s of game time per pass; each pass starts over from P0.
  std::vector<double> restarts;
  float lastX = 0.0f;
  for (int i = 0; i < 300; i++) {
    Frames(1);
    Vec3 at = plane.transform().position();
    EXPECT_EQ(at.z, 0.0f);
    // Along this curve x only grows from 0 to 10, so a drop from above 9 to below 1 within one
    // frame can only be a restart.
    if (lastX > 9.0f && at.x < 1.0f) restarts.push_back(Time::time());
    lastX = at.x;
  }
  ASSERT_EQ(restarts.size(), 2u);
  EXPECT_NEAR(restarts[0], 2.0, 3 * kFrame);
  EXPECT_NEAR(restarts[1] - restarts[0], 2.0, 3 * kFrame);
  EXPECT_EQ(follow.routeToGoNow(), 0);

  // Put away half-way through a pass and brought back, it flies on from where it was.
  Seconds(0.5);
  const float t = follow.tParamNow();
  const Vec3 where = plane.transform().position();
  plane.SetActive(false);
  Seconds(1.0);
  plane.SetActive(true);
  Frames(1);
  // Progress past the saved value, on the first frame back, rules out a fresh pass from P0; the
  // short distance rules out a jump ahead.
  EXPECT_GT(follow.tParamNow(), t);
  EXPECT_LT(glm::distance(plane.transform().position(), where), 1.0f);
}

TEST_F(AnimationHelpersTest, CameraShakeMovesTheCurrentFormsCameraAsTheShakeStartsAndSettlesBack) {
  auto shakeOf = [&](const char* name) {
    GameObject& go = engine.CreateObject(name);
    go.SetActive(false);
    auto& shake = go.AddComponent<CameraShake>();
    // Off before the object is activated, so a shake starts only when the test calls Shake.
    shake.shakeOnEnable = false;
    shake.shakeDuration = 0.5f;
    shake.strength = 10.0f;
    go.SetActive(true);
    return &shake;
  };
  // Outside the gameplay scene: the camera it was given.
  GameObject& own = engine.CreateObject("OwnCamera");
  own.transform().SetEulerAngles({5, 10, 0});
  const Quat ownRest = own.transform().rotation();
  CameraShake* shake = shakeOf("Shake");
  shake->cameraTransform = Ref<Transform>(own.transform());
  shake->Shake();
  EXPECT_EQ(shake->shakingCamera(), &own.transform());
  Seconds(0.2);
  // Turning by the inverse of the rest rotation leaves just the shake's own deflection, whose
  // angle does not depend on where the camera was looking.
  EXPECT_GT(glm::angle(own.transform().rotation() * glm::inverse(ownRest)), glm::radians(0.5f));
  // 0.6 s in all, past the 0.5 s of the shake, so the camera must be back at rest.
  Seconds(0.4);
  EXPECT_LT(glm::angle(own.transform().rotation() * glm::inverse(ownRest)), 1e-3f);

  // In the gameplay scene: the camera of the form in use when the delayed shake starts.
  GameplayController& gc = AddGameplayController();
  GameObject& robotRig = engine.CreateObject("ThirdPersonRig");
  engine.CreateObject("Camera", &robotRig.transform()).AddComponent<Camera>();
  GameObject& carRig = engine.CreateObject("CarRig");
  Camera& carCamera = engine.CreateObject("Camera", &carRig.transform()).AddComponent<Camera>();
  model->thirdPersonCamera = Ref<GameObject>(robotRig);
  model->CarCamera = Ref<GameObject>(carRig);
  gc.currentPlayerType = PlayerType::Robot;
  shake->delay = 0.3f;
  shake->Shake();
  Seconds(0.1);
  // The camera must be picked when the 0.3 s delay ends, not when Shake is called. The camera
  // given earlier is still set, yet the one of the current form goes first.
  gc.currentPlayerType = PlayerType::Car;  // a form change while the shake waits
  carCamera.transform().SetEulerAngles({0, 90, 0});
  // Taken after the camera is turned and before the shake begins, so it is the pose to which the
  // shake has to return.
  const Quat carRest = carCamera.transform().rotation();
  // 0.5 s after the call, which is 0.2 s into the shake. The last check comes at 1.1 s, after its
  // end at 0.8 s.
  Seconds(0.4);
  EXPECT_EQ(shake->shakingCamera(), &carCamera.transform());
  EXPECT_GT(glm::angle(carCamera.transform().rotation() * glm::inverse(carRest)), glm::radians(0.5f));
  Seconds(0.6);
  EXPECT_LT(glm::angle(carCamera.transform().rotation() * glm::inverse(carRest)), 1e-3f);
}

}  // namespace
}  // namespace mech::test
