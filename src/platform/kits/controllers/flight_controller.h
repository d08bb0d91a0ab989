#pragma once
// The jet form: an arcade flight model that always flies forward at its speed. A 2D stick
// (AxisControl) banks and pitches; the heading follows `yaw` (which the input routing turns) and
// the bank, so a banked jet curves round like an aircraft. SpeedUp, called each frame it is held,
// pushes towards boost speed. With simpleControl the jet levels its wings and nose by itself when
// the stick is let go, and pitch and bank stay within comfortable limits; without it, stick input
// turns the jet at rates and it stays where it was put.
//
// The body is dynamic without gravity: the velocity is set each physics step, so buildings stop it.
// Hit points are the weapon system's HealthPool on the same object.
#include <cstdint>
#include <functional>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace mech {

class HealthPool;
class Rigidbody;
class WeaponController;

class FlightController : public Behaviour {
  MECH_COMPONENT(FlightController, Behaviour)

 public:
  FlightController();
  ~FlightController() override;

  // ---- speed (m/s)
  float cruiseSpeed = 28.0f;
  float boostSpeed = 55.0f;
  float minSpeed = 14.0f;       // pulling up hard slows the jet to here at most
  float acceleration = 18.0f;   // towards the target speed, m/s per second
  float climbSpeedLoss = 8.0f;  // m/s lost at a vertical climb (gained in a dive)

  // ---- turning (degrees, degrees per second)
  float yaw = 0.0f;               // heading the jet turns to
  float yawSpeed = 45.0f;         // used by the input routing to turn `yaw`
  float headingFollow = 4.0f;     // 1/s: how quickly the nose swings to `yaw`
  float bankTurnRate = 35.0f;     // degrees of heading per second in a 90-degree bank (by its sine)
  float pitchRate = 75.0f;        // without simple control
  float rollRate = 140.0f;        // without simple control
  float maxPitch = 55.0f;         // simple control
  float maxBank = 60.0f;          // simple control
  float attitudeResponse = 3.5f;  // 1/s: simple control easing to the stick's attitude
  bool simpleControl = true;

  // ---- hit points (in the weapon system's HealthPool)
  bool regenerateHealth = false;  // while set, hit points are pinned at maxRegenHealth each frame
  float maxRegenHealth = 150.0f;
  int hitPoints() const;
  void SetHitPoints(int value);
  HealthPool* healthPool() const;

  // The launchers of the jet; found on the object or below it at start.
  Ref<WeaponController> weaponController;

  // ---- state, read-only
  Vec2 axis() const { return axis_; }
  float speed() const { return speed_; }
  float pitch() const { return pitch_; }  // degrees, positive nose down
  float bank() const { return bank_; }    // degrees, positive right wing down
  bool boosting() const { return boosting_; }
  Rigidbody* body() const;

  // ---- operations
  // The stick for this frame: x banks right, y pitches nose down (both -1..1).
  void AxisControl(Vec2 stick);
  // Boost for this frame.
  void SpeedUp();
  void LaunchWeapon();
  void SwitchWeapon();

  // The flight controller that became active last.
  static Ref<FlightController> current;

  // Called after each physics step with this controller, once the step has moved the jet (the
  // game clamps the altitude here).
  std::function<void(FlightController&)> endOfFixedUpdateHook;

  static void Bind(TypeBinder<FlightController>& b);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void AfterPhysicsStep();

  Ref<Rigidbody> body_;
  Ref<HealthPool> pool_;
  Vec2 axis_{0.0f};
  float speed_ = 0.0f;
  float pitch_ = 0.0f;
  float bank_ = 0.0f;
  float heading_ = 0.0f;
  bool boosting_ = false;
  uint64_t axisFrame_ = 0;
  uint64_t boostFrame_ = 0;
  bool boostEver_ = false;
  int stepHook_ = 0;
};

}  // namespace mech
