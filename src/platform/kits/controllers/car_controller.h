#pragma once
// The car form: a chassis body on four raycast wheels with springs, grip and rolling friction.
// Vertical throttles (and brakes when it opposes the way the car rolls, then reverses), Horizontal
// steers (less at speed), Space pulls the handbrake on the rear wheels.
//
// Wheels are child transforms named WheelFrontLeft, WheelFrontRight, WheelRearLeft and
// WheelRearRight (or set explicitly): their places at start give the wheel positions, and each
// frame they are spun, steered and moved with their springs.
//
// The game can stop the car from reading input and driving (skipUpdateHook, skipFixedUpdateHook).
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace mech {

class Rigidbody;
struct RaycastVehicleState;

class CarController : public Behaviour {
  MECH_COMPONENT(CarController, Behaviour)

 public:
  CarController();
  ~CarController() override;

  // ---- drive
  float motorForce = 5200.0f;  // newtons at each rear wheel, full throttle
  float reverseForce = 3000.0f;
  float brakeForce = 160.0f;  // per wheel, in the vehicle's impulse units
  float handbrakeForce = 260.0f;
  float rollingBrake = 8.0f;  // engine braking with no throttle
  float topSpeed = 32.0f;     // m/s forward
  float topReverseSpeed = 9.0f;
  float maxSteerAngle = 32.0f;       // degrees at standstill
  float highSpeedSteerAngle = 7.0f;  // degrees at top speed
  float steerSpeed = 160.0f;         // degrees per second the wheels turn
  float downforce = 2.0f;            // newtons per (m/s)^2, keeps the car planted at speed

  // ---- wheels and springs
  // 0: taken from the wheel models, whose centres stand a radius above the car's origin (the road
  // under a car at rest); 0.38 for a car without wheel models.
  float wheelRadius = 0.0f;
  float wheelWidth = 0.3f;
  float suspensionRestLength = 0.3f;
  float suspensionStiffness = 40.0f;
  float dampingCompression = 3.2f;
  float dampingRelaxation = 4.0f;
  float frictionSlip = 2.6f;      // front grip; lower slides sooner
  float rearFrictionSlip = 3.2f;  // more grip at the back than the front: the car pushes wide
                                  // in a turn that is too fast instead of spinning
  float rollInfluence = 0.08f;    // below 1 keeps the car from tipping in hard turns
  float maxSuspensionForce = 30000.0f;

  // ---- input names
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  std::string handbrakeKey = "Space";
  bool readInput = true;

  // Explicit wheel transforms; found by name under the car when left unset.
  Ref<Transform> wheelFrontLeft, wheelFrontRight, wheelRearLeft, wheelRearRight;

  // ---- state, read-only
  float throttle() const { return throttle_; }
  float steering() const { return steer_; }
  bool handbrake() const { return handbrake_; }
  float forwardSpeed() const;                       // m/s along the car's forward, negative in reverse
  float steerAngle() const { return steerAngle_; }  // degrees the front wheels are turned
  int wheelsOnGround() const;
  bool hasVehicle() const;
  Rigidbody* body() const;

  // Drive inputs for code and the automation driver; input reading overwrites them each frame.
  void SetInput(float throttleValue, float steeringValue, bool handbrakeOn);

  // ---- hooks the game installs
  std::function<bool()> skipUpdateHook;       // true: no per-frame step (no input, no wheel visuals)
  std::function<bool()> skipFixedUpdateHook;  // true: no physics step (no drive, no steering)

  static void Bind(TypeBinder<CarController>& b);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void FindWheels();
  float Radius() const { return radius_; }
  bool EnsureVehicle();
  void DestroyVehicle();
  void Drive(float dt);
  void UpdateWheelVisuals();
  void RightIfFlipped(float dt);

  Ref<Rigidbody> body_;
  std::unique_ptr<RaycastVehicleState> vehicle_;
  std::array<Ref<Transform>, 4> wheels_;
  std::array<Vec3, 4> wheelRest_{};  // local positions at start
  float throttle_ = 0.0f;
  float steer_ = 0.0f;
  bool handbrake_ = false;
  float steerAngle_ = 0.0f;
  float flippedTime_ = 0.0f;
  float radius_ = 0.38f;
};

}  // namespace mech
