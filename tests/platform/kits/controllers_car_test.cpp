/*
 * Drives a physics car and its chase camera through whole-frame simulations and checks ranges of
 * speed, heading and position rather than exact paths. MakeCar builds the body, four wheels and a
 * controller that ignores the player's input, and Drive hands it throttle, steering and handbrake
 * before every frame. Most tests first let the car drop onto its springs for half a second, so
 * that the landing does not disturb what they measure. The camera tests read the rig's position in
 * the car's own space, where negative z is behind the car.
 */
#include "controllers_fixture.h"
#include "platform/input/cursor_capture.h"
#include "platform/input/look_settings.h"
#include "platform/kits/cameras/car_camera_rig.h"
#include "platform/kits/controllers/car_controller.h"

namespace mech::test {
namespace {

class CarTest : public ControllersTest {
 protected:
  // The body's box spans y 0.43 to 1.23 above the car's origin, which leaves the wheels to carry
  // the car when the origin is at road level. The default start at 0.6 lets it fall a short way
  // onto them.
  CarController& MakeCar(const Vec3& at = Vec3(0.0f, 0.6f, 0.0f), float wheelHeight = 0.38f) {
    GameObject& go = engine.CreateObject("Car");
    go.transform().SetPosition(at);
    auto& rb = go.AddComponent<Rigidbody>();
    rb.SetMass(1200.0f);
    rb.SetAngularDrag(0.5f);
    go.AddComponent<BoxCollider>(Vec3(1.8f, 0.8f, 4.0f), Vec3(0.0f, 0.83f, 0.0f));
    for (const char* wheel : {"WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight"}) {
      GameObject& w = engine.CreateObject(wheel, &go.transform());
      // The place of a wheel comes from its name: WheelRearLeft, for instance, goes to x -0.8 and
      // z -1.3.
      bool left = std::string(wheel).find("Left") != std::string::npos;
      bool front = std::string(wheel).find("Front") != std::string::npos;
      w.transform().SetLocalPosition(Vec3(left ? -0.8f : 0.8f, wheelHeight, front ? 1.3f : -1.3f));
    }
    auto& car = go.AddComponent<CarController>();
    // The controller must not read the shared input state, so that SetInput is the one source of
    // throttle and steering, even in the tests that override axes for the camera.
    car.readInput = false;
    return car;
  }

  // The input is given again before each frame, since Run calls the function ahead of every engine
  // step.
  void Drive(CarController& car, double seconds, float throttle, float steer, bool handbrake = false) {
    Run(seconds, [&] { car.SetInput(throttle, steer, handbrake); });
  }
};

// Each wheel size on a fresh ground: a second car built in the frame the first one was destroyed
// immediately sits too low (noted as a known fault in the kits; see the session notes).
class CarSettleTest : public CarTest, public ::testing::WithParamInterface<float> {};

// The height of the wheel centres stands for the wheel size. Whatever it is, the car has to come
// to rest level, on four wheels and with its origin at the road.
TEST_P(CarSettleTest, SettlesOnItsWheelsWhateverTheirSize) {
  float wheelHeight = GetParam();
  CarController& car = MakeCar(Vec3(0.0f, 0.6f, 0.0f), wheelHeight);
  Drive(car, 1.5, 0.0f, 0.0f);
  EXPECT_EQ(car.wheelsOnGround(), 4);
  // Resting on the springs with the tyres on the road: the car's origin stays at road level.
  float y = car.transform().position().y;
  EXPECT_GT(y, -0.1f) << "wheels at " << wheelHeight;
  EXPECT_LT(y, 0.1f);
  EXPECT_NEAR(car.transform().up().y, 1.0f, 0.01f);
}
INSTANTIATE_TEST_SUITE_P(WheelSizes, CarSettleTest, ::testing::Values(0.38f, 0.55f));

TEST_F(CarTest, AcceleratesForwardInAStraightLine) {
  CarController& car = MakeCar();
  Drive(car, 0.5, 0.0f, 0.0f);
  Drive(car, 3.0, 1.0f, 0.0f);
  Vec3 p = car.transform().position();
  EXPECT_GT(car.forwardSpeed(), 12.0f);
  EXPECT_GT(p.z, 15.0f);
  EXPECT_NEAR(p.x, 0.0f, 0.5f);
  EXPECT_NEAR(Yaw(car.transform()), 0.0f, 2.0f);
}

// Multiplying by steer turns the left run into the same test as the right one. A car that starts
// at x -50 and ends at -55 gives (-55 + 50) * -1 = 5, which passes the same bound of 2.
TEST_F(CarTest, SteersRightWithPositiveHorizontalAndLeftWithNegative) {
  for (float steer : {1.0f, -1.0f}) {
    CarController& car = MakeCar(Vec3(steer * 50.0f, 0.6f, 0.0f));
    Drive(car, 0.5, 0.0f, 0.0f);
    Drive(car, 1.5, 1.0f, 0.0f);
    Drive(car, 1.5, 0.6f, steer);
    EXPECT_GT(car.steerAngle() * steer, 5.0f);
    // Heading swung the same way as the stick, and the car went that way.
    EXPECT_GT(Yaw(car.transform()) * steer, 30.0f) << "steer " << steer;
    EXPECT_GT((car.transform().position().x - steer * 50.0f) * steer, 2.0f);
    EXPECT_GT(car.transform().up().y, 0.9f);  // did not roll over
    engine.DestroyImmediate(&car.gameObject());
  }
}

// Two cars 40 units apart get the same run-up, so the speed of the braking one also serves as the
// starting speed of the coasting one.
TEST_F(CarTest, BrakesToAStopFasterThanItCoasts) {
  CarController& braking = MakeCar(Vec3(-20.0f, 0.6f, 0.0f));
  CarController& coasting = MakeCar(Vec3(20.0f, 0.6f, 0.0f));
  Run(0.5);
  Run(2.5, [&] {
    braking.SetInput(1.0f, 0.0f, false);
    coasting.SetInput(1.0f, 0.0f, false);
  });
  float start = braking.forwardSpeed();
  ASSERT_GT(start, 10.0f);
  // A negative time means that the car has not stopped yet.
  double stoppedAfter = -1.0, t = 0.0;
  Run(2.0, [&] {
    braking.SetInput(-1.0f, 0.0f, false);
    coasting.SetInput(0.0f, 0.0f, false);
    // Keeps just the first time the speed falls below 1. The car goes on into reverse with the
    // same input, so later frames would pass this check too. The function runs before the frame is
    // stepped, so at t = 0 it sees the speed before any braking.
    if (stoppedAfter < 0.0 && braking.forwardSpeed() < 1.0f) stoppedAfter = t;
    t += kFrame;
  });
  ASSERT_GT(stoppedAfter, 0.0);
  // Under 1 g of braking from about 15 m/s: well under two seconds, and not in a blink.
  EXPECT_LT(stoppedAfter, 2.0);
  EXPECT_GT(stoppedAfter, 0.5);
  EXPECT_GT(coasting.forwardSpeed(), start * 0.5f);
  // Holding reverse once stopped backs up.
  Drive(braking, 2.0, -1.0f, 0.0f);
  EXPECT_LT(braking.forwardSpeed(), -2.0f);
}

TEST_F(CarTest, FullLockAtTopSpeedHoldsTheRoadInsteadOfSpinning) {
  // The ground ends 200 units from the centre, so the car starts far back to have room for five
  // seconds at full throttle.
  CarController& car = MakeCar(Vec3(0.0f, 0.6f, -150.0f));
  Run(0.5);
  Drive(car, 5.0, 1.0f, 0.0f);
  float yaw = Yaw(car.transform());
  Drive(car, 2.0, 1.0f, 1.0f);
  EXPECT_GT(car.forwardSpeed(), 0.8f * car.topSpeed);  // still rolling forward: no spin
  // DeltaAngle takes the short way round, so a heading that passes 180 degrees still counts as a
  // right turn: from 170 to -140 is 50.
  EXPECT_GT(DeltaAngle(yaw, Yaw(car.transform())), 45.0f);
  EXPECT_GT(car.transform().up().y, 0.95f);
  EXPECT_EQ(car.wheelsOnGround(), 4);
}

TEST_F(CarTest, HandbrakeLocksTheRearAndSlowsTheCar) {
  CarController& car = MakeCar();
  Run(0.5);
  Drive(car, 2.5, 1.0f, 0.0f);
  float start = car.forwardSpeed();
  Drive(car, 1.0, 0.0f, 0.0f, true);
  EXPECT_LT(car.forwardSpeed(), start - 5.0f);
}

TEST_F(CarTest, SkippedPhysicsStepsNeitherDriveNorSteer) {
  CarController& car = MakeCar();
  bool frozen = true;
  // The hook reads the flag by reference at the time of the call, so clearing it later lets the
  // same car drive off.
  car.skipFixedUpdateHook = [&] { return frozen; };
  Run(0.5);
  Drive(car, 2.0, 1.0f, 1.0f);
  EXPECT_NEAR(car.transform().position().z, 0.0f, 0.05f);
  // An exact zero is right here, because skipped steps must leave the steering untouched and not
  // merely small.
  EXPECT_EQ(car.steerAngle(), 0.0f);
  frozen = false;
  Drive(car, 1.0, 1.0f, 0.0f);
  EXPECT_GT(car.forwardSpeed(), 3.0f);
}

TEST_F(CarTest, WheelModelsSpinWithTheRoadAndTurnWithTheSteering) {
  CarController& car = MakeCar();
  Transform* front = car.transform().FindDeep("WheelFrontLeft");
  Transform* rear = car.transform().FindDeep("WheelRearLeft");
  Run(0.5);
  Drive(car, 1.0, 1.0f, 0.0f);
  Quat before = rear->localRotation();
  // Six frames are enough to see the wheel turn. Angle gives the smaller angle between two
  // rotations, so over a longer stretch a whole turn could read as almost none.
  Drive(car, 0.1, 1.0f, 0.0f);
  EXPECT_GT(Angle(before, rear->localRotation()), 5.0f);
  Drive(car, 0.5, 0.0f, 1.0f);
  // The front wheel's axle turns about the car's up by the steering angle; the rear one does not.
  Vec3 frontAxle = front->localRotation() * kRight;
  Vec3 rearAxle = rear->localRotation() * kRight;
  // Rolling turns a wheel about its own axle and leaves the axle's direction alone, so what is
  // left in the ground plane is the steering. The absolute value is needed because AngleBetween
  // has no sign.
  EXPECT_NEAR(AngleBetween(Vec3(frontAxle.x, 0, frontAxle.z), kRight), std::abs(car.steerAngle()), 1.0f);
  EXPECT_NEAR(AngleBetween(Vec3(rearAxle.x, 0, rearAxle.z), kRight), 0.0f, 1.0f);
}

TEST_F(CarTest, ChaseCameraFollowsBehindWidensWithSpeedAndStaysOutOfWalls) {
  CarController& car = MakeCar();
  GameObject& camGo = engine.CreateObject("CarCamera");
  CarCameraRig& rig = camGo.AddComponent<CarCameraRig>();
  rig.SetTarget(&car.transform());
  Run(0.5);
  EXPECT_NEAR(rig.camera()->fieldOfView, rig.baseFieldOfView, 0.1f);
  Drive(car, 3.0, 1.0f, 0.0f);
  // Seen from the car, the camera should sit behind (negative z), above (positive y) and close to
  // the centre line, whatever the car's place in the world.
  Vec3 local = car.transform().InverseTransformPoint(camGo.transform().position());
  EXPECT_LT(local.z, -rig.distance * 0.7f);
  EXPECT_GT(local.y, 1.0f);
  EXPECT_NEAR(local.x, 0.0f, 0.5f);
  EXPECT_GT(glm::dot(camGo.transform().forward(), car.transform().forward()), 0.9f);
  EXPECT_GT(rig.camera()->fieldOfView, rig.baseFieldOfView + 3.0f);
  // Backed up against a wall, the camera comes in front of it rather than through it.
  Drive(car, 2.0, -1.0f, 0.0f);
  Vec3 p = car.transform().position();
  // The wall's centre is 4 behind the car and it is 0.5 thick, so its near face is 3.75 behind,
  // which is the bound checked below. Raising it by half its height of 6 makes it stand up from
  // the car's origin.
  Block("Wall", p - car.transform().forward() * 4.0f + Vec3(0.0f, 3.0f, 0.0f), Vec3(20.0f, 6.0f, 0.5f));
  Run(0.5, [&] { car.SetInput(0.0f, 0.0f, false); });
  Vec3 behind = car.transform().InverseTransformPoint(camGo.transform().position());
  EXPECT_GT(behind.z, -3.75f);
}

// The car stays parked here, so a change of the camera's place in the car's space comes from the
// orbit alone.
TEST_F(CarTest, TheMouseAndTheRightStickOrbitTheChaseViewAndLeftAloneItSwingsBackBehind) {
  CarController& car = MakeCar();
  GameObject& camGo = engine.CreateObject("CarCamera");
  CarCameraRig& rig = camGo.AddComponent<CarCameraRig>();
  rig.SetTarget(&car.transform());
  Run(0.5);
  // Mouse values count per frame, so ten frames of 1.0 give ten times the sensitivity, and ten of
  // 0.5 give five times. The stick is a rate, so its expected angle is also scaled by the frame
  // time.
  struct Case {
    const char* note;
    bool captured, invertY;
    const char* axis;
    float value;
    float yaw, pitch;  // expected after ten frames
  } cases[] = {
      {"a free pointer is the HUD's", false, false, "Mouse X", 1.0f, 0.0f, 0.0f},
      {"captured, the mouse turns it", true, false, "Mouse X", 1.0f, 10 * rig.orbit.mouseSensitivity, 0.0f},
      {"mouse up looks up: the camera drops", true, false, "Mouse Y", 0.5f, 0.0f, -5 * rig.orbit.mouseSensitivity},
      {"inverted, it rises", true, true, "Mouse Y", 0.5f, 0.0f, 5 * rig.orbit.mouseSensitivity},
      {"the stick turns it without a capture", false, false, "RightStickX", -1.0f, -10 * kFrame * rig.orbit.stickSpeedX,
       0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    CursorCapture::SetWanted(c.captured);
    LookSettings::Current().invertY = c.invertY;
    Vec3 before = car.transform().InverseTransformPoint(camGo.transform().position());
    SetAxis(c.axis, c.value);
    Run(10 * kFrame);
    SetAxis(c.axis, 0.0f);
    EXPECT_NEAR(rig.orbit.yaw, c.yaw, 0.5f);
    EXPECT_NEAR(rig.orbit.pitch, c.pitch, 0.5f);
    Vec3 after = car.transform().InverseTransformPoint(camGo.transform().position());
    // Turned right, the camera has swung to the car's left; looking up, it sits lower.
    if (c.yaw > 1.0f) EXPECT_LT(after.x, before.x - 1.0f);
    if (c.yaw < -1.0f) EXPECT_GT(after.x, before.x + 1.0f);
    if (c.pitch < -1.0f) EXPECT_LT(after.y, before.y - 0.3f);
    if (c.pitch > 1.0f) EXPECT_GT(after.y, before.y + 0.3f);
    // The camera aims at a point lookHeight above the car's origin. A dot product of 0.99 allows
    // it to be about 8 degrees off.
    EXPECT_GT(glm::dot(camGo.transform().forward(), glm::normalize(car.transform().position() + kUp * rig.lookHeight -
                                                                   camGo.transform().position())),
              0.99f)
        << "still watching the car";
    // Four seconds without input bring both angles back to zero. The next case relies on that,
    // since its expected angles are absolute.
    Run(4.0);
    EXPECT_NEAR(rig.orbit.yaw, 0.0f, 0.1f) << "swung back";
    EXPECT_NEAR(rig.orbit.pitch, 0.0f, 0.1f);
  }
  // Capture and look settings are shared beyond this test, and the fixture's clean-up covers axes
  // and keys but not these two.
  CursorCapture::SetWanted(false);
  LookSettings::Current().invertY = false;
}

}  // namespace
}  // namespace mech::test
