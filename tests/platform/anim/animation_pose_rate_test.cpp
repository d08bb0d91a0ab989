// Far from the focus an animator poses its model on some frames only: each animator still gets
// its turn once in every stride of frames, a pose shown is always the one of its current time,
// and its clock and transitions keep running every frame.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/core/runtime.h"

namespace mech {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(AnimationPoseRate, EveryAnimatorPosesExactlyOnceInEachStride) {
  for (int animators : {1, 2, 3, 7, 250}) {
    for (int stride : {1, 2, 3, 4}) {
      for (uint64_t first : {0ull, 3ull, 999983ull}) {
        std::vector<int> poses(static_cast<size_t>(animators), 0);
        for (uint64_t frame = first; frame < first + static_cast<uint64_t>(stride); ++frame)
          for (int turn = 0; turn < animators; ++turn)
            if (AnimationSystem::PoseDue(static_cast<uint64_t>(turn), frame, stride))
              poses[static_cast<size_t>(turn)]++;
        for (int turn = 0; turn < animators; ++turn)
          ASSERT_EQ(poses[static_cast<size_t>(turn)], 1)
              << animators << " animators, stride " << stride << ", from frame " << first << ", turn " << turn;
      }
    }
  }
}

// A torso that turns once a second (yaw = 360 t), so the pose tells the time it was worked out for.
struct PoseRateFixture : ::testing::Test {
  Engine engine;
  AnimationSystem& system = engine.System<AnimationSystem>();
  AnimatorControllerPtr controller = AnimatorController::Create("Spin");
  std::optional<Vec3> focus = Vec3(0.0f);
  std::vector<GameObject*> models;
  std::vector<Animator*> animators;

  void SetUp() override {
    Log::SetEcho(false);
    auto spin = AnimationClip::Create("Spin", 1.0f, true);
    spin->Rotation("Torso", {{0, {0, 0, 0}}, {0.5f, {0, 180, 0}}, {1.0f, {0, 360, 0}}}, Interpolation::Linear);
    auto still = AnimationClip::Create("Still", 1.0f, true);
    still->Rotation("Torso", {{0, {0, -90, 0}}, {1.0f, {0, -90, 0}}}, Interpolation::Linear);
    controller->AddBool("Stop");
    controller->AddState("Spin", spin);
    controller->AddState("Still", still);
    controller->AddTransition("Spin", "Still").If("Stop").Duration(0);
    system.SetPoseRate({40.0f, 2, 120.0f, 4});
    system.SetFocus([this] { return focus; });
    // Near, far and very far from the focus.
    for (float x : {5.0f, 60.0f, 200.0f}) {
      GameObject& model = engine.CreateObject("Model");
      model.transform().SetPosition({x, 0, 0});
      engine.CreateObject("Torso", &model.transform());
      models.push_back(&model);
      animators.push_back(&model.AddComponent<Animator>(controller));
    }
  }
  Quat Torso(size_t i) { return models[i]->transform().Find("Torso")->localRotation(); }
};

TEST_F(PoseRateFixture, FarModelsArePosedOnFewerFramesAlwaysAtTheirOwnTime) {
  for (int i = 0; i < 10; i++) engine.Frame(kFrame);
  std::vector<int> posed(models.size(), 0);
  std::vector<Quat> last;
  for (size_t i = 0; i < models.size(); i++) last.push_back(Torso(i));
  for (int frame = 0; frame < 24; frame++) {
    engine.Frame(kFrame);
    for (size_t i = 0; i < models.size(); i++) {
      const Quat now = Torso(i);
      if (now == last[i]) continue;
      posed[i]++;
      last[i] = now;
      // Posed at the clip time the animator has reached, which the near one shows this frame.
      EXPECT_LT(1.0f - std::abs(glm::dot(now, Torso(0))), 1e-5f) << "model " << i << ", frame " << frame;
    }
  }
  EXPECT_EQ(posed[0], 24);
  EXPECT_EQ(posed[1], 12);
  EXPECT_EQ(posed[2], 6);
}

TEST_F(PoseRateFixture, TransitionsOfAFarAnimatorHappenOnTheFrameTheyAreDue) {
  for (int i = 0; i < 3; i++) engine.Frame(kFrame);
  animators[2]->SetBool("Stop", true);
  engine.Frame(kFrame);
  EXPECT_EQ(animators[2]->GetCurrentStateInfo().name, "Still");
  for (int i = 0; i < 4; i++) engine.Frame(kFrame);  // its turn to pose has come by now
  EXPECT_LT(1.0f - std::abs(glm::dot(Torso(2), FromEuler({0, -90, 0}))), 1e-5f);
}

TEST_F(PoseRateFixture, WithoutAFocusEveryModelIsPosedEveryFrame) {
  focus.reset();
  engine.Frame(kFrame);
  std::vector<Quat> last;
  for (size_t i = 0; i < models.size(); i++) last.push_back(Torso(i));
  for (int frame = 0; frame < 8; frame++) {
    engine.Frame(kFrame);
    for (size_t i = 0; i < models.size(); i++) {
      EXPECT_NE(Torso(i), last[i]) << "model " << i << ", frame " << frame;
      last[i] = Torso(i);
    }
  }
}

}  // namespace
}  // namespace mech
