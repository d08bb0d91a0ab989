/*
 * Flies a jet with scripted axes and checks its attitude, speed, hooks, hit points and cameras.
 * Fly feeds the controls before every frame, the controller moves the jet in fixed physics steps
 * of 0.02 s, and a hook may then adjust the result of each step. Pitch is negative with the nose
 * up, so the expectations on climbing read the opposite way from the stick. The cameras are given
 * no target and are measured in the jet's own space.
 */
#include "controllers_fixture.h"
#include "platform/input/cursor_capture.h"
#include "platform/kits/cameras/flight_camera.h"
#include "platform/kits/controllers/flight_controller.h"
#include "platform/kits/weapons/health_pool.h"

namespace mech::test {
namespace {

class FlightTest : public ControllersTest {
 protected:
  FlightController& MakeJet(const Vec3& at = Vec3(0.0f, 40.0f, 0.0f)) {
    GameObject& go = engine.CreateObject("Jet");
    go.transform().SetPosition(at);
    return go.AddComponent<FlightController>();
  }

  // What the game's input routing does each frame with the two axes.
  void Fly(FlightController& jet, double seconds, float horizontal, float vertical) {
    Run(seconds, [&] {
      // The vertical axis is negated on its way in, so pulling up arrives as a negative y, in line
      // with the negative pitch of a climb.
      jet.AxisControl(Vec2(horizontal, -vertical));
      // Yaw is added here frame by frame, separately from AxisControl. It is scaled by the frame
      // time so that a second of full stick adds yawSpeed.
      jet.yaw += horizontal * static_cast<float>(kFrame) * jet.yawSpeed;
    });
  }
};

TEST_F(FlightTest, FliesStraightAndLevelAtCruiseSpeed) {
  FlightController& jet = MakeJet();
  Fly(jet, 2.0, 0.0f, 0.0f);
  Vec3 p = jet.transform().position();
  EXPECT_NEAR(p.y, 40.0f, 0.1f);
  EXPECT_NEAR(p.x, 0.0f, 0.1f);
  EXPECT_NEAR(p.z, 2.0f * jet.cruiseSpeed, 2.0f);
}

TEST_F(FlightTest, ClimbsWithVerticalAndDivesAgainstIt) {
  for (float vertical : {1.0f, -1.0f}) {
    FlightController& jet = MakeJet();
    Fly(jet, 2.0, 0.0f, vertical);
    // The factor covers both directions with one bound: a dive at pitch 25 gives 25 * -1 = -25,
    // which is below -20 just as a climb at pitch -25 is.
    EXPECT_LT(jet.pitch() * vertical, -20.0f);  // nose up for a positive vertical axis
    EXPECT_GT((jet.transform().position().y - 40.0f) * vertical, 10.0f) << "vertical " << vertical;
    // Let go: simple control levels the nose again.
    Fly(jet, 3.0, 0.0f, 0.0f);
    EXPECT_NEAR(jet.pitch(), 0.0f, 2.0f);
    // Both passes start at the same point, so the first jet has to be gone before the second is
    // made there.
    engine.DestroyImmediate(&jet.gameObject());
  }
}

TEST_F(FlightTest, YawsAndBanksRightWithPositiveHorizontal) {
  FlightController& jet = MakeJet();
  Fly(jet, 1.5, 1.0f, 0.0f);
  float heading = Yaw(jet.transform());
  EXPECT_GT(heading, 40.0f);
  EXPECT_LT(heading, 150.0f);  // a sweeping turn, not a spin
  EXPECT_GT(jet.bank(), 20.0f);
  EXPECT_GT(jet.transform().position().x, 5.0f);
  // The right wing is the low one.
  EXPECT_LT(jet.transform().right().y, -0.3f);
}

TEST_F(FlightTest, WithoutSimpleControlTheAttitudeStaysWhereTheStickLeftIt) {
  FlightController& jet = MakeJet();
  jet.simpleControl = false;
  Fly(jet, 0.3, 0.0f, 1.0f);
  float pitched = jet.pitch();
  EXPECT_LT(pitched, -15.0f);
  Fly(jet, 1.0, 0.0f, 0.0f);
  // Unlike simple control, which levels the nose, this mode must leave the pitch as it was for a
  // full second with the stick centred.
  EXPECT_FLOAT_EQ(jet.pitch(), pitched);
}

TEST_F(FlightTest, SpeedUpBoostsOnlyWhileHeld) {
  FlightController& jet = MakeJet();
  // The boost has to be asked for again every frame. The next run makes no such call, and the
  // speed falls back to cruise.
  Run(3.0, [&] { jet.SpeedUp(); });
  EXPECT_TRUE(jet.boosting());
  EXPECT_GT(jet.speed(), jet.cruiseSpeed + 20.0f);
  Run(3.0);
  EXPECT_FALSE(jet.boosting());
  EXPECT_NEAR(jet.speed(), jet.cruiseSpeed, 1.0f);
}

TEST_F(FlightTest, EndOfStepHookRunsOnceAfterEachPhysicsStep) {
  FlightController& jet = MakeJet();
  PhysicsWorld& world = engine.System<PhysicsWorld>();
  size_t calls = 0;
  size_t stepsAtCall = 0;
  bool sawMovedJet = true;
  Vec3 lastSeen = jet.transform().position();
  jet.endOfFixedUpdateHook = [&](FlightController& f) {
    calls++;
    stepsAtCall = world.stepCount();
    // The step has already moved the jet when the hook runs.
    sawMovedJet = sawMovedJet && f.transform().position().z > lastSeen.z;
    lastSeen = f.transform().position();
  };
  size_t before = world.stepCount();
  // One second holds 1 / 0.02 = 50 physics steps but 60 frames, so a hook tied to frames would be
  // called too often.
  Run(1.0);
  EXPECT_EQ(calls, world.stepCount() - before);
  EXPECT_EQ(calls, 50u);
  // The world has already counted the step when the hook runs. Called ahead of the step, the hook
  // would have seen a count one lower.
  EXPECT_EQ(stepsAtCall, world.stepCount());
  EXPECT_TRUE(sawMovedJet);
  // An inactive jet is not called.
  jet.gameObject().SetActive(false);
  Run(0.5);
  EXPECT_EQ(calls, 50u);
}

TEST_F(FlightTest, AltitudeClampHookKeepsTheJetBetweenFloorAndCeiling) {
  FlightController& jet = MakeJet(Vec3(0.0f, 70.0f, 0.0f));
  float highest = 0.0f;
  jet.endOfFixedUpdateHook = [&](FlightController& f) {
    Vec3 p = f.transform().position();
    // The jet starts at 70, above the ceiling, so the first step already has to bring it down to
    // 60.
    p.y = std::clamp(p.y, 20.0f, 60.0f);
    f.transform().SetPosition(p);
  };
  Run(kFrame * 3);
  // The match can be exact because the hook has the last word on the position after each step.
  // Three frames are 0.05 s, long enough for at least one step.
  EXPECT_FLOAT_EQ(jet.transform().position().y, 60.0f);
  Fly(jet, 4.0, 0.0f, 1.0f);
  highest = jet.transform().position().y;
  EXPECT_FLOAT_EQ(highest, 60.0f);
  Fly(jet, 6.0, 0.0f, -1.0f);
  EXPECT_FLOAT_EQ(jet.transform().position().y, 20.0f);
}

TEST_F(FlightTest, HitPointsLiveInTheHealthPoolAndRegenerationPinsThem) {
  FlightController& jet = MakeJet();
  Run(kFrame);
  // The test adds no pool, so the one found here came with the controller.
  HealthPool* pool = jet.GetComponent<HealthPool>();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(jet.healthPool(), pool);
  jet.SetHitPoints(500);
  EXPECT_EQ(pool->hitPoints, 500);
  pool->ApplyDamage(120);
  EXPECT_EQ(jet.hitPoints(), 380);
  jet.regenerateHealth = true;
  jet.maxRegenHealth = 150.7f;
  Run(kFrame);
  // The limit of 150.7 is cut to a whole 150, not rounded to 151. Regeneration pins the value both
  // ways: here down from 380, and below up from 50.
  EXPECT_EQ(jet.hitPoints(), 150);
  pool->ApplyDamage(100);
  Run(kFrame);
  EXPECT_EQ(jet.hitPoints(), 150);
}

TEST_F(FlightTest, TheJetEnabledLastIsCurrent) {
  FlightController& a = MakeJet();
  FlightController& b = MakeJet(Vec3(0.0f, 40.0f, 100.0f));
  EXPECT_EQ(FlightController::current.get(), &b);
  // Switching the older jet off and on makes it the one enabled last, so it takes over from the
  // newer one.
  a.gameObject().SetActive(false);
  a.gameObject().SetActive(true);
  EXPECT_EQ(FlightController::current.get(), &a);
}

TEST_F(FlightTest, BuildingsStopTheJet) {
  // The tower is 10 deep and centred at z 40, so its near face is at 35. It spans y 0 to 80, and
  // the jet at height 40 meets it in the middle.
  Block("Tower", Vec3(0.0f, 40.0f, 40.0f), Vec3(30.0f, 80.0f, 10.0f));
  FlightController& jet = MakeJet();
  Fly(jet, 3.0, 0.0f, 0.0f);
  EXPECT_LT(jet.transform().position().z, 35.0f);
}

TEST_F(FlightTest, CameraTrailsTheJetAndSwitchesViewsInTurn) {
  FlightController& jet = MakeJet();
  GameObject& camGo = engine.CreateObject("FlyingCamera");
  FlightCamera& cam = camGo.AddComponent<FlightCamera>();
  EXPECT_EQ(FlightCamera::Instance(), &cam);
  Fly(jet, 1.0, 0.0f, 0.0f);
  Vec3 local = jet.transform().InverseTransformPoint(camGo.transform().position());
  EXPECT_LT(local.z, -8.0f);  // behind
  EXPECT_GT(local.y, 1.0f);   // above
  EXPECT_GT(glm::dot(camGo.transform().forward(), jet.transform().forward()), 0.9f);
  std::vector<int> seen;
  for (size_t i = 0; i < cam.views.size(); i++) seen.push_back(cam.SwitchView());
  // There are three views. SwitchView returns the index it has moved to, so the list starts at 1
  // and wraps round to 0.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
}

TEST_F(FlightTest, TheMouseTurnsTheChaseViewRoundTheJetAndTheCockpitViewRoundTheSeat) {
  FlightController& jet = MakeJet();
  GameObject& camGo = engine.CreateObject("FlyingCamera");
  FlightCamera& cam = camGo.AddComponent<FlightCamera>();
  Fly(jet, 0.5, 0.0f, 0.0f);
  CursorCapture::SetWanted(true);
  for (int view = 0; view < 2; view++) {
    SCOPED_TRACE(cam.view()->name);
    // Taken in the jet's space, so the flight itself does not count as movement. The cockpit pass
    // compares against it later.
    Vec3 seatBefore = jet.transform().InverseTransformPoint(camGo.transform().position());
    SetAxis("Mouse X", 1.0f);
    Fly(jet, 36 * kFrame, 0.0f, 0.0f);  // 90 degrees
    SetAxis("Mouse X", 0.0f);
    // One frame with the mouse at rest must not start the swing back yet, so the yaw is still
    // expected within half a degree of its full value.
    Fly(jet, kFrame, 0.0f, 0.0f);
    EXPECT_NEAR(cam.orbit.yaw, 36 * cam.orbit.mouseSensitivity, 0.5f);
    Vec3 local = jet.transform().InverseTransformPoint(camGo.transform().position());
    Vec3 looks = jet.transform().InverseTransformDirection(camGo.transform().forward());
    EXPECT_GT(looks.x, 0.8f) << "looking out of the jet's right side";
    if (view == 0) {
      EXPECT_LT(local.x, -8.0f) << "the chase view swung round to the jet's left";
    } else {
      EXPECT_NEAR(glm::distance(local, seatBefore), 0.0f, 0.3f) << "the cockpit view turns the head, not the seat";
    }
    // The wait brings the yaw back to zero, so the cockpit pass starts looking straight ahead.
    Fly(jet, 4.0, 0.0f, 0.0f);
    EXPECT_NEAR(cam.orbit.yaw, 0.0f, 0.1f) << "swung back ahead";
    cam.SwitchView();
  }
  CursorCapture::SetWanted(false);
}

}  // namespace
}  // namespace mech::test
