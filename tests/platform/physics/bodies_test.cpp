/*
 * Drives rigid bodies through pushes, blasts, kinematic moves, teleports and different step
 * lengths, and compares their speed and place with values worked out by hand. Each test builds its
 * scene from the fixture's Ball and StaticBox helpers, then advances it in one of two ways.
 * Calling world.Simulate runs one step of a known length, for results that depend on single steps;
 * Frames goes through the engine's clock, sixty frames to a second. Expected numbers therefore
 * rest on the step length as well as on the forces.
 */
#include "physics_fixture.h"

namespace mech::test {
namespace {

struct ForceCase {
  const char* name;
  ForceMode mode;
  float expectedSpeed;  // after one 0.02 s step, for a push of 2 on a body of mass 2
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, PushChangesVelocityByMode) {
  engine.time().fixedDelta = 0.02;
  GameObject& ball = Ball("Ball", Vec3(0, 0, 0), 0.5f, false);
  auto* rb = ball.GetComponent<Rigidbody>();
  // Mass 2 keeps the four modes apart: the push of 2 gives 0.02, 0.04, 1 and 2 m/s. With mass 1,
  // Force would equal Acceleration and Impulse would equal VelocityChange.
  rb->SetMass(2.0f);
  rb->AddForce(Vec3(2, 0, 0), GetParam().mode);
  world.Simulate(0.02f);
  EXPECT_NEAR(rb->velocity().x, GetParam().expectedSpeed, 1e-3f);
  EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-5f);
  EXPECT_GT(ball.transform().position().x, 0.0f);
  // Forces last one step; impulses and velocity changes are done at once.
  float after = rb->velocity().x;
  // No new push comes before this step, so a Force still acting would raise the speed from 0.02 to
  // 0.04 and fail the check.
  world.Simulate(0.02f);
  EXPECT_NEAR(rb->velocity().x, after, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 2.0f / 2.0f * 0.02f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 2.0f * 0.02f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 2.0f / 2.0f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ExplosionPushesAwayWithLinearFalloffAndLift) {
  // Bodies at 1, 3 and 6 m from a blast of radius 5, along different directions.
  GameObject& near = Ball("Near", Vec3(1, 0, 0), 0.25f, false);
  GameObject& mid = Ball("Mid", Vec3(0, 0, -3), 0.25f, false);
  GameObject& far = Ball("Far", Vec3(-6, 0, 0), 0.25f, false);
  for (GameObject* g : {&near, &mid, &far})
    g->GetComponent<Rigidbody>()->AddExplosionForce(10.0f, Vec3(0.0f), 5.0f, 0.0f, ForceMode::Impulse);
  // Read without a step in between: an impulse shows in the velocity as soon as it is added.
  Vec3 vNear = near.GetComponent<Rigidbody>()->velocity();
  Vec3 vMid = mid.GetComponent<Rigidbody>()->velocity();
  EXPECT_GT(vNear.x, 0.0f);
  EXPECT_NEAR(vNear.y, 0.0f, 1e-5f);
  EXPECT_LT(vMid.z, 0.0f);
  // The push fades as 1 - distance / radius, so 1 m away keeps 8 of the 10 and 3 m away keeps 4.
  EXPECT_NEAR(glm::length(vNear), 10.0f * (1.0f - 1.0f / 5.0f), 1e-3f);
  EXPECT_NEAR(glm::length(vMid), 10.0f * (1.0f - 3.0f / 5.0f), 1e-3f);
  // At 6 m the body is outside the radius of 5. The comparison is exact because no push at all may
  // arrive, not even a negative one from the falloff formula.
  EXPECT_EQ(far.GetComponent<Rigidbody>()->velocity(), Vec3(0.0f));

  // Lowering the apparent centre throws a body level with the blast upwards as well as out.
  GameObject& lifted = Ball("Lifted", Vec3(2, 0, 0), 0.25f, false);
  lifted.GetComponent<Rigidbody>()->AddExplosionForce(10.0f, Vec3(0.0f), 5.0f, 2.0f, ForceMode::Impulse);
  Vec3 vLifted = lifted.GetComponent<Rigidbody>()->velocity();
  EXPECT_GT(vLifted.y, 0.0f);
  EXPECT_NEAR(vLifted.x, vLifted.y, 1e-3f);  // centre 2 below and 2 aside: 45 degrees up
  // Strength still comes from the real distance of 2, giving 6. The lowered centre is about 2.83
  // away and would give about 4.3; it changes the direction only.
  EXPECT_NEAR(glm::length(vLifted), 10.0f * (1.0f - 2.0f / 5.0f), 1e-3f);
}

TEST_F(PhysicsTest, ImpulseMovesAResolvedBodyAndItSlidesToRestUnderDrag) {
  StaticBox("Ground", Vec3(0, -0.5f, 0), Vec3(100, 1, 100));
  GameObject& crate = engine.CreateObject("Crate");
  crate.transform().SetPosition(Vec3(0, 0.5f, 0));
  crate.AddComponent<BoxCollider>(Vec3(1.0f));
  auto& rb = crate.AddComponent<Rigidbody>();
  rb.SetDrag(2.0f);
  rb.SetFreezeRotation(true);
  // Lets the crate settle on the ground first, so that the slide starts from a resting contact.
  Frames(10);
  rb.AddForce(Vec3(0, 0, 5), ForceMode::Impulse);
  // Five seconds: under drag 2 alone the speed falls by a factor of about e^10, far below the 0.05
  // allowed.
  Frames(300);
  Vec3 p = crate.transform().position();
  EXPECT_GT(p.z, 1.0f);
  EXPECT_LT(p.z, 5.0f);  // drag 2 stops a 5 m/s slide within about 2.5 m
  EXPECT_NEAR(p.y, 0.5f, 0.05f);
  EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 0.05f);
  // A quaternion and its negative are the same rotation, hence the absolute value. The dot product
  // is the cosine of half the angle, so 0.9999 allows a tilt of about 1.6 degrees.
  EXPECT_GT(std::fabs(glm::dot(crate.transform().rotation(), Identity())), 0.9999f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndFallsWhenSwitchedBack) {
  GameObject& lift = Ball("Lift", Vec3(0, 10, 0));
  auto* rb = lift.GetComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  Frames(60);
  EXPECT_EQ(lift.transform().position(), Vec3(0, 10, 0));  // gravity ignored
  lift.transform().SetPosition(Vec3(5, 20, 0));            // teleported by code
  Frames(3);
  EXPECT_NEAR(glm::length(rb->position() - Vec3(5, 20, 0)), 0.0f, 1e-4f);
  RaycastHit hit;
  // The ray meets the top of the ball, 20 + 0.25, which shows that the collider went along with
  // the teleported transform.
  ASSERT_TRUE(world.Raycast(Vec3(5, 30, 0), Vec3(0, -1, 0), 50.0f, kAllLayers, &hit));
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_NEAR(hit.point.y, 20.25f, 1e-3f);

  rb->SetIsKinematic(false);
  // Half a second of free fall is about 1.2 m and 4.9 m/s, enough to pass both limits below.
  Frames(30);
  EXPECT_LT(lift.transform().position().y, 19.0f);
  EXPECT_LT(rb->velocity().y, -3.0f);
}

TEST_F(PhysicsTest, KinematicMovePushesDynamicBodiesAndTeleportDoesNot) {
  GameObject& paddle = StaticBox("Paddle", Vec3(0, 0, 0), Vec3(1, 1, 1));
  auto& rb = paddle.AddComponent<Rigidbody>();
  rb.SetIsKinematic(true);
  GameObject& puck = Ball("Puck", Vec3(1.0f, 0, 0), 0.25f, false);
  // A teleport past the puck leaves it alone.
  paddle.transform().SetPosition(Vec3(3, 0, 0));
  Frames(5);
  EXPECT_NEAR(glm::length(puck.GetComponent<Rigidbody>()->velocity()), 0.0f, 1e-4f);
  // A move into it pushes it.
  for (int i = 0; i < 30; i++) {
    // Each target is 0.05 beyond where the last step left the paddle, a speed of 2.5 m/s. Its left
    // face starts at 2.5 and reaches the puck's edge at 1.25 after about 25 of the 30 moves.
    rb.MovePosition(paddle.transform().position() + Vec3(-0.05f, 0, 0));
    world.Simulate(0.02f);
  }
  EXPECT_NEAR(paddle.transform().position().x, 3.0f - 30 * 0.05f, 1e-3f);
  EXPECT_LT(puck.GetComponent<Rigidbody>()->velocity().x, -1.0f);
}

TEST_F(PhysicsTest, TransformSetByCodeTeleportsADynamicBody) {
  GameObject& ball = Ball("Ball", Vec3(0, 100, 0));
  Frames(30);
  float speed = ball.GetComponent<Rigidbody>()->velocity().y;
  ball.transform().SetPosition(Vec3(7, 50, 0));
  world.Simulate(0.02f);
  Vec3 p = ball.transform().position();
  EXPECT_NEAR(p.x, 7.0f, 1e-4f);
  // Gravity changes the velocity first and the new velocity then moves the body. After half a
  // second the speed is near -4.9, so the ball drops about 0.1 in this step; had the teleport
  // cleared the velocity it would drop only 0.004.
  EXPECT_NEAR(p.y, 50.0f + (speed - 9.81f * 0.02f) * 0.02f, 1e-3f);  // velocity is kept
}

struct StepCase {
  const char* name;
  double fixedDelta;
  double timeScale;
  float expectedDrop;  // after one second of frames
};

class StepLengthTest : public PhysicsTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepLengthTest, SimulationFollowsTheEngineFixedStep) {
  engine.time().fixedDelta = GetParam().fixedDelta;
  engine.time().timeScale = GetParam().timeScale;
  GameObject& ball = Ball("Ball", Vec3(0, 100, 0));
  size_t before = world.stepCount();
  Frames(60);
  float drop = 100.0f - ball.transform().position().y;
  // Stepping overshoots the exact fall by about 2% at 50 steps, and one extra step makes that
  // about 6%, so 8% covers both.
  EXPECT_NEAR(drop, GetParam().expectedDrop, GetParam().expectedDrop * 0.08f);
  // One simulation step per engine fixed step.
  EXPECT_NEAR(static_cast<double>(world.stepCount() - before), GetParam().timeScale / GetParam().fixedDelta, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Steps, StepLengthTest,
                         ::testing::Values(StepCase{"Normal", 0.02, 1.0, 0.5f * 9.81f},
                                           StepCase{"FineSteps", 0.005, 1.0, 0.5f * 9.81f},
                                           // Slow motion: a tenth of the game time, in steps a tenth as long.
                                           StepCase{"SlowMotion", 0.002, 0.1, 0.5f * 9.81f * 0.01f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mech::test
