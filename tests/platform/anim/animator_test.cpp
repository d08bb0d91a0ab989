/*
 * Runs an Animator inside a real Engine at a fixed 1/60 s a frame and reads the outcome from the
 * state info, the log and the pose of the model's parts. The fixture builds a small model and a
 * three-state controller, and most tests add to it or bring their own controller before attaching
 * the Animator. Setting a parameter shows its effect after a later frame, whereas Play and a
 * controller swap change the current state at once. Clips that hold one yaw turn the question of
 * which state is showing into an angle.
 */
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include "platform/anim/clip_library.h"
#include "platform/core/binding_json.h"
#include "platform/core/runtime.h"

namespace mech {
namespace {

// Frame counts below are worked out from this step: 30 frames are half a second, which is also the
// full length of the Jump clip.
constexpr double kFrame = 1.0 / 60.0;

// A clip that holds one part at a fixed yaw, so the pose tells which state is showing.
AnimationClipPtr Hold(const std::string& name, float yaw, float length = 1.0f, bool loop = true) {
  auto c = AnimationClip::Create(name, length, loop);
  // Equal keys at both ends make the yaw the same at every instant, so a test need not care where
  // in the clip a frame lands.
  c->Rotation("Torso", {{0, {0, yaw, 0}}, {length, {0, yaw, 0}}}, Interpolation::Linear);
  return c;
}

// Brings the yaw into a signed range: a pose of -40 that reads back as 320 is returned as 320 -
// 360 = -40. The model must have a Torso child, since the result of Find is used unchecked.
float TorsoYaw(GameObject& model) {
  float y = model.transform().Find("Torso")->localEulerAngles().y;
  return y > 180 ? y - 360 : y;
}

struct AnimatorFixture : ::testing::Test {
  Engine engine;
  GameObject* model = nullptr;
  AnimatorControllerPtr controller = AnimatorController::Create("Test");

  void SetUp() override {
    Log::SetEcho(false);
    // The log is shared by all tests, so lines left by an earlier one could satisfy or break a
    // Contains check here.
    Log::Clear();
    model = &engine.CreateObject("Model");
    GameObject& torso = engine.CreateObject("Torso", &model->transform());
    engine.CreateObject("Head", &torso.transform());
    controller->AddBool("Walk").AddTrigger("Jump");
    // The first state added is where a new Animator starts, unless SetDefaultState names another.
    controller->AddState("Idle", Hold("Idle", 0));
    controller->AddState("Walk", Hold("Walk", 40));
    controller->AddState("Jump", Hold("Jump", -40, 0.5f, false));
    // A duration of 0 switches without a fade, so one frame after the parameter changes both the
    // state and the pose are the new ones.
    controller->AddTransition("Idle", "Walk").If("Walk").Duration(0);
    controller->AddTransition("Walk", "Idle").IfNot("Walk").Duration(0);
    controller->AddTransition("Idle", "Jump").If("Jump").Duration(0);
    // There is no condition here: Jump leaves once its clip has run its full length, 0.5 s or
    // about 30 frames.
    controller->AddTransition("Jump", "Idle").ExitTime(1.0f).Duration(0);
  }
  // Kept out of SetUp so that a test can add states and parameters to the controller before the
  // Animator takes it.
  Animator& Add() { return model->AddComponent<Animator>(controller); }
  void Frames(int n) {
    for (int i = 0; i < n; i++) engine.Frame(kFrame);
  }
};

TEST_F(AnimatorFixture, BoolsDriveTransitionsBothWays) {
  Animator& a = Add();
  Frames(2);
  EXPECT_EQ(a.GetCurrentStateInfo().name, "Idle");
  a.SetBool("Walk", true);
  Frames(1);
  EXPECT_EQ(a.GetCurrentStateInfo().name, "Walk");
  EXPECT_NEAR(TorsoYaw(*model), 40, 0.01);
  a.SetBool("Walk", false);
  Frames(1);
  EXPECT_EQ(a.GetCurrentStateInfo().name, "Idle");
  EXPECT_NEAR(TorsoYaw(*model), 0, 0.01);
}

TEST_F(AnimatorFixture, TriggerIsConsumedByOneTransitionOnly) {
  Animator& a = Add();
  Frames(1);
  a.SetTrigger("Jump");
  Frames(1);
  EXPECT_EQ(a.GetCurrentStateInfo().name, "Jump");
  // The jump ends on its exit time and must not start again from the same trigger.
  Frames(40);
  EXPECT_EQ(a.GetCurrentStateInfo().name, "Idle");
  Frames(40);
  EXPECT_EQ(a.GetCurrentStateInfo().name, "Idle");
  // A trigger that nothing can consume stays set until a transition takes it, or it is reset.
  a.SetBool("Walk", true);
  Frames(1);
  a.SetTrigger("Jump");
  // Walk has no transition that asks for Jump, so the trigger waits through these frames.
  Frames(5);
  EXPECT_EQ(a.GetCurrentStateInfo().name, "Walk");
  a.SetBool("Walk", false);
  // Two frames leave room for both steps: Walk to Idle on the bool, then Idle to Jump on the
  // waiting trigger.
  Frames(2);
  EXPECT_EQ(a.GetCurrentStateInfo().name, "Jump");
  a.SetTrigger("Jump");
  // Reset before a frame can see it. Had it stayed set, Idle would start a second jump after about
  // 30 frames, and that jump would still be running at frame 40.
  a.ResetTrigger("Jump");
  Frames(40);
  EXPECT_EQ(a.GetCurrentStateInfo().name, "Idle");
}

TEST_F(AnimatorFixture, AnyStateTransitionAndDirectPlay) {
  controller->AddState("Death", Hold("Death", 90, 1.0f, false));
  controller->AddTrigger("Die");
  controller->AddAnyStateTransition("Death").If("Die").Duration(0);
  Animator& a = Add();
  a.SetBool("Walk", true);
  Frames(2);
  a.SetTrigger("Die");
  Frames(1);
  EXPECT_EQ(a.GetCurrentStateInfo().name, "Death");
  Frames(5);  // no self-transition: the death runs on
  // Five frames of a 1 s clip give about 5/60 = 0.083. A restart on every frame would keep it near
  // 1/60 = 0.017, below the limit.
  EXPECT_GT(a.GetCurrentStateInfo().normalizedTime, 0.05f);

  // The name may carry the layer prefix, and the second argument is the normalized time to start
  // from. No frame runs before the checks, so the change must be immediate and without a fade.
  a.Play("Base Layer.Jump", 0.5f);
  EXPECT_EQ(a.GetCurrentStateInfo().name, "Jump");
  EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Base Layer.Jump"));
  // Guards against matching by ending alone, as XJump also ends in Jump.
  EXPECT_FALSE(a.GetCurrentStateInfo().IsName("Base Layer.XJump"));
  EXPECT_NEAR(a.GetCurrentStateInfo().normalizedTime, 0.5f, 1e-5);
  EXPECT_FALSE(a.IsInTransition());
  Frames(1);
  EXPECT_NEAR(TorsoYaw(*model), -40, 0.01);
  // An unknown name is logged and leaves the current state running.
  a.Play("Nowhere");
  EXPECT_TRUE(Log::Contains("no state named Nowhere"));
  EXPECT_EQ(a.GetCurrentStateInfo().name, "Jump");
}

TEST_F(AnimatorFixture, CrossFadeBlendsAndReportsBothStates) {
  auto fading = AnimatorController::Create("Fading");
  fading->AddBool("Walk");
  fading->AddState("Idle", Hold("Idle", 0));
  fading->AddState("Walk", Hold("Walk", 40));
  fading->AddTransition("Idle", "Walk").If("Walk").Duration(0.5f);
  Animator& a = model->AddComponent<Animator>(fading);
  Frames(1);
  a.SetBool("Walk", true);
  Frames(16);  // 15 frames into a 30-frame fade
  ASSERT_TRUE(a.IsInTransition());
  // During a fade the source stays the current state and the target is reported as the next one.
  // They change over when the fade is complete.
  EXPECT_EQ(a.GetCurrentStateInfo().name, "Idle");
  EXPECT_EQ(a.GetNextStateInfo().name, "Walk");
  // Halfway from 0 to 40 is 20. One frame of the fade is 40/30 = 1.33 degrees, so the tolerance
  // allows for being a single frame off.
  EXPECT_NEAR(TorsoYaw(*model), 20, 1.5);
  Frames(20);
  EXPECT_FALSE(a.IsInTransition());
  EXPECT_EQ(a.GetCurrentStateInfo().name, "Walk");
  EXPECT_NEAR(TorsoYaw(*model), 40, 0.01);
}

TEST_F(AnimatorFixture, ControllerSwapKeepsNothingOfTheOldOne) {
  Animator& a = Add();
  a.SetBool("Walk", true);
  a.SetTrigger("Pull");  // pending on the old controller
  Frames(3);
  ASSERT_EQ(a.GetCurrentStateInfo().name, "Walk");

  auto chain = AnimatorController::Create("Chain");
  chain->AddTrigger("Pull").AddBool("Walk");
  chain->AddState("Hang", Hold("Hang", 10));
  chain->AddState("Pull", Hold("Pull", 70));
  // Shares its state name with the old controller's Walk but holds -70 instead of 40, so the two
  // cannot be confused by pose.
  chain->AddState("Walk", Hold("Walk2", -70));
  chain->AddTransition("Hang", "Pull").If("Pull").Duration(0);
  chain->AddTransition("Hang", "Walk").If("Walk").Duration(0);
  a.SetRuntimeAnimatorController(chain);
  EXPECT_EQ(a.runtimeAnimatorController(), chain);
  // The swap enters the new controller's first state straight away, before any frame runs.
  EXPECT_EQ(a.GetCurrentStateInfo().name, "Hang");
  EXPECT_FALSE(a.GetBool("Walk"));
  Frames(2);
  EXPECT_EQ(a.GetCurrentStateInfo().name, "Hang");  // neither the bool nor the trigger came along
  a.SetTrigger("Pull");
  Frames(1);
  EXPECT_EQ(a.GetCurrentStateInfo().name, "Pull");
  EXPECT_NEAR(TorsoYaw(*model), 70, 0.01);
}

// Records the frame number and argument of each call, so a test can check when an event arrived as
// well as that it did. Bind registers the string by which a clip event finds the method.
class EventReceiver : public Behaviour {
  MECH_COMPONENT(EventReceiver, Behaviour)
 public:
  std::vector<std::pair<uint64_t, int>> calls;
  void DropBulletPart(int no) { calls.emplace_back(Time::frameCount(), no); }
  static void Bind(TypeBinder<EventReceiver>& b) { b.Op("DropBulletPart", &EventReceiver::DropBulletPart); }
};

TEST_F(AnimatorFixture, StateClipEventsCallTheBoundOperationInTheFrameThatPassesThem) {
  auto clip = Hold("Fire", 0, 1.0f, true);
  // The second event names an operation that nobody binds: it must end up in the log and not stop
  // the clip.
  clip->Event(0.51f, "DropBulletPart", std::any(3)).Event(0.9f, "NoSuchOperation");
  auto c = AnimatorController::Create("Events");
  c->AddState("Fire", clip);
  auto& receiver = model->AddComponent<EventReceiver>();
  model->AddComponent<Animator>(c);
  Frames(30);
  EXPECT_TRUE(receiver.calls.empty());
  Frames(1);  // game time 31/60 = 0.5167 passes 0.51
  ASSERT_EQ(receiver.calls.size(), 1u);
  EXPECT_EQ(receiver.calls[0], std::make_pair(uint64_t{31}, 3));
  Frames(60);  // the loop passes the event once more
  EXPECT_EQ(receiver.calls.size(), 2u);
  // The second pass is due at 1.51 s. Frame 90 is at 1.5 s, just short of it, and frame 91 at
  // 1.5167 s.
  EXPECT_EQ(receiver.calls[1].first, 91u);
  EXPECT_TRUE(Log::Contains("NoSuchOperation"));
}

TEST_F(AnimatorFixture, RunsOnGameTimeUnlessUnscaled) {
  auto clip = Hold("Loop", 0, 1.0f, true);
  auto c = AnimatorController::Create("Time");
  c->AddState("Loop", clip);
  // Both Animators share one controller and clip, yet each keeps its own playback time.
  Animator& scaled = model->AddComponent<Animator>(c);
  GameObject& other = engine.CreateObject("Other");
  Animator& unscaled = other.AddComponent<Animator>(c);
  unscaled.updateMode = AnimatorUpdateMode::UnscaledTime;
  Time::SetTimeScale(0.0001f);
  Frames(30);
  // Thirty frames at this scale are 0.5 × 0.0001 = 0.00005 s of game time, while the unscaled one
  // covers 0.5 s of its 1 s clip.
  EXPECT_LT(scaled.GetCurrentStateInfo().normalizedTime, 0.001f);
  EXPECT_NEAR(unscaled.GetCurrentStateInfo().normalizedTime, 0.5f, 0.01f);
  EXPECT_GT(scaled.GetCurrentStateInfo().normalizedTime, 0.0f);  // slowly, but it moves
}

TEST_F(AnimatorFixture, BoneLookupUsesTheModelMapThenUsualPartNames) {
  Animator& a = Add();
  EXPECT_EQ(a.GetBoneTransform(HumanBodyBones::Spine), model->transform().Find("Torso"));
  EXPECT_EQ(a.GetBoneTransform(HumanBodyBones::Head), model->transform().Find("Torso/Head"));
  EXPECT_EQ(a.GetBoneTransform(HumanBodyBones::LeftHand), nullptr);
  // The map takes a bare part name and finds it at any depth: Head sits below Torso, which Find
  // has to spell as a path.
  a.humanoid[HumanBodyBones::LeftHand] = "Head";
  EXPECT_EQ(a.GetBoneTransform(HumanBodyBones::LeftHand), model->transform().Find("Torso/Head"));
}

TEST_F(AnimatorFixture, PartsReturnToRestWhenNoStateMovesThemAndAreThenLeftAlone) {
  auto c = AnimatorController::Create("Rest");
  c->AddBool("Walk");
  // A state may have no clip, in which case it moves no part.
  c->AddState("Still", nullptr);
  c->AddState("Walk", clip_library::Walk());
  c->AddTransition("Still", "Walk").If("Walk").Duration(0);
  c->AddTransition("Walk", "Still").IfNot("Walk").Duration(0);
  GameObject& leg = engine.CreateObject("LeftLeg", &model->transform());
  // A rest yaw other than zero, set before the Animator is added, shows that the part returns to
  // its own pose and not to zero.
  leg.transform().SetLocalEulerAngles({0, 5, 0});
  Animator& a = model->AddComponent<Animator>(c);
  a.SetBool("Walk", true);
  Frames(10);
  EXPECT_GT(Angle(leg.transform().localRotation(), FromEuler({0, 5, 0})), 5.0f);
  a.SetBool("Walk", false);
  Frames(1);
  EXPECT_LT(Angle(leg.transform().localRotation(), FromEuler({0, 5, 0})), 0.01f);
  leg.transform().SetLocalEulerAngles({0, 50, 0});  // gameplay moves the part
  Frames(3);
  // The return to rest is done once. Writing it on every frame would pull the leg from 50 back to
  // 5.
  EXPECT_NEAR(leg.transform().localEulerAngles().y, 50, 0.01);
}

// Switching the object off and on brings back the default state and clears the parameters, so
// gameplay has to set them again.
TEST_F(AnimatorFixture, SwitchedOffAnimatorStartsOverWhenItComesBack) {
  Animator& a = Add();
  a.SetBool("Walk", true);
  Frames(2);
  model->SetActive(false);
  model->SetActive(true);
  EXPECT_EQ(a.GetCurrentStateInfo().name, "Idle");
  EXPECT_FALSE(a.GetBool("Walk"));
}

}  // namespace
}  // namespace mech

namespace mech {
namespace {

TEST_F(AnimatorFixture, AClipEventCanDriveTheAnimatorItselfByName) {
  // An intro clip whose last event hands over to another state through the bound "Play".
  auto intro = Hold("Intro", 10, 0.5f, false);
  intro->Event(0.25f, "Play", "Jump");
  controller->AddState("Intro", intro);
  controller->SetDefaultState("Intro");
  // Intro has no transitions, so only its event can leave it. The event is due at 0.25 s: frame 14
  // is at 0.233 s, frame 16 at 0.267 s.
  Animator& a = Add();
  Frames(14);
  EXPECT_EQ(a.GetCurrentStateInfo().name, "Intro");
  Frames(2);
  EXPECT_EQ(a.GetCurrentStateInfo().name, "Jump");
  EXPECT_FALSE(Log::Contains("SendMessage"));
}

}  // namespace
}  // namespace mech

namespace mech {
namespace {

TEST(ClipLibraryTest, FallLowersEachModelFromItsOwnHipsAndLeavesItsFacingToGameplay) {
  Engine engine;
  Log::SetEcho(false);
  // One clip serves both models, so the fall must be applied relative to each model's own starting
  // height.
  auto die = clip_library::Die();
  std::vector<std::pair<Transform*, Transform*>> models;
  for (float hips : {0.86f, 1.18f}) {
    GameObject& root = engine.CreateObject("Soldier");
    root.transform().SetEulerAngles({0, 90, 0});  // turned by its navigation agent
    GameObject& h = engine.CreateObject("Hips", &root.transform());
    h.transform().SetLocalPosition({0, hips, 0});
    auto c = AnimatorController::Create("Death");
    c->AddState("Death", die);
    root.AddComponent<Animator>(c);
    models.emplace_back(&root.transform(), &h.transform());
  }
  for (int i = 0; i < 90; i++) engine.Frame(1.0 / 60.0);
  const float drop = 0.86f - 0.15f;  // the default hip height, less a chest's depth
  // The drop is 0.71, so hips at 0.86 end at 0.15 and hips at 1.18 end at 0.47.
  EXPECT_NEAR(models[0].second->localPosition().y, 0.86f - drop, 1e-4);
  EXPECT_NEAR(models[1].second->localPosition().y, 1.18f - drop, 1e-4);
  for (auto& [root, hips] : models) {
    EXPECT_NEAR(root->eulerAngles().y, 90.0f, 1e-3);
    // The fall turns the hips and not the root, which is why the root's yaw above is still 90.
    EXPECT_GT(Angle(hips->localRotation(), Identity()), 80.0f);  // lying down
  }
}

}  // namespace
}  // namespace mech
