/*
 * Turns a stick and a boost request into the attitude and velocity of a jet's rigid body.
 * AxisControl and SpeedUp store the request with its frame number; FixedUpdate uses it while
 * fresh, works out pitch, bank, heading and speed in that order, and overwrites the body's motion
 * with the result. A hook placed after the physics step then lets the game correct the position
 * reached. Hit points live in a HealthPool that Awake finds or adds, and weapon commands pass to
 * the WeaponController if there is one.
 */
#include "platform/kits/controllers/flight_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/binding_json.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/kits/weapons/health_pool.h"
#include "platform/kits/weapons/weapon_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace mech {

Ref<FlightController> FlightController::current;

namespace {
// The share of the remaining gap to close in `dt`. The exponential makes two half steps equal one
// whole step; a rate of 3.5 over 0.02 s closes about 6.8 percent.
float Ease(float rate, float dt) { return 1.0f - std::exp(-rate * dt); }
// After the physics world's own step (order 0) and its contact callbacks.
constexpr int kAfterPhysicsOrder = 100;
// Stick and boost are given each frame; one that was not renewed last frame has been let go.
constexpr uint64_t kInputFrames = 1;
}  // namespace

FlightController::FlightController() = default;
FlightController::~FlightController() = default;

Rigidbody* FlightController::body() const { return body_.get(); }
HealthPool* FlightController::healthPool() const { return pool_.get(); }

int FlightController::hitPoints() const {
  HealthPool* p = pool_.get();
  return p ? p->hitPoints : 0;
}

// Raises the pool's maximum when the value exceeds it but never lowers it: setting 150 on a
// maximum of 100 makes both 150, and setting 50 afterwards leaves the maximum at 150.
void FlightController::SetHitPoints(int value) {
  if (HealthPool* p = pool_.get()) {
    p->hitPoints = value;
    if (p->maxHitPoints < value) p->maxHitPoints = value;
  }
}

void FlightController::Awake() {
  GameObject& go = gameObject();
  Rigidbody* rb = go.GetComponent<Rigidbody>();
  if (!rb) {
    rb = &go.AddComponent<Rigidbody>();
    rb->SetMass(8000.0f);
  }
  // FixedUpdate alone decides velocity and attitude, so neither gravity nor the torque of a
  // collision may change them in between.
  rb->SetUseGravity(false);
  rb->SetFreezeRotation(true);
  body_ = rb;
  if (!go.GetComponentInChildren<Collider>(true)) go.AddComponent<BoxCollider>(Vec3(6.0f, 1.6f, 8.0f));
  HealthPool* pool = go.GetComponent<HealthPool>();
  if (!pool) pool = &go.AddComponent<HealthPool>();
  // The gameplay decides what the jet's death means; the jet is never removed by its own pool.
  pool->destroyOnDeath = false;
  pool_ = pool;
  if (!weaponController) weaponController = go.GetComponentInChildren<WeaponController>(true);
  Vec3 e = transform().eulerAngles();
  heading_ = yaw = e.y;
  speed_ = cruiseSpeed;
}

void FlightController::OnEnable() {
  current = this;
  // Fly on from the pose the form was placed in.
  Vec3 e = transform().eulerAngles();
  heading_ = yaw = e.y;
  pitch_ = bank_ = 0.0f;
  speed_ = cruiseSpeed;
  stepHook_ = gameObject().engine().AddHook(Phase::PhysicsStep, kAfterPhysicsOrder, [this] { AfterPhysicsStep(); });
}

void FlightController::OnDisable() {
  // The hook's lambda holds a plain `this`, so it must not outlive the enabled state. Zeroing the
  // handle keeps a second call from removing it again.
  if (stepHook_) gameObject().engine().RemoveHook(stepHook_);
  stepHook_ = 0;
}

void FlightController::AxisControl(Vec2 stick) {
  axis_ = glm::clamp(stick, Vec2(-1.0f), Vec2(1.0f));
  axisFrame_ = Time::frameCount();
}

void FlightController::SpeedUp() {
  boostFrame_ = Time::frameCount();
  boostEver_ = true;
}

void FlightController::LaunchWeapon() {
  if (WeaponController* w = weaponController.get()) w->LaunchCurrentWeapon();
}

void FlightController::SwitchWeapon() {
  if (WeaponController* w = weaponController.get()) w->SwitchWeapon();
}

void FlightController::Update() {
  if (regenerateHealth) SetHitPoints(static_cast<int>(maxRegenHealth));
}

void FlightController::FixedUpdate() {
  Rigidbody* rb = body_.get();
  if (!rb || rb->isKinematic()) return;
  const float dt = Time::deltaTime();
  uint64_t frame = Time::frameCount();
  // A stick given in frame 10 still counts in frame 11 and is gone in 12, so a physics step that
  // runs ahead of that frame's input does not see it released.
  Vec2 stick = frame - axisFrame_ <= kInputFrames ? axis_ : Vec2(0.0f);
  // boostFrame_ starts at 0, which would look fresh in the first frames; boostEver_ rules that
  // out.
  boosting_ = boostEver_ && frame - boostFrame_ <= kInputFrames;

  if (simpleControl) {
    pitch_ += (stick.y * maxPitch - pitch_) * Ease(attitudeResponse, dt);
    bank_ += (stick.x * maxBank - bank_) * Ease(attitudeResponse, dt);
  } else {
    pitch_ = std::clamp(pitch_ + stick.y * pitchRate * dt, -85.0f, 85.0f);
    // Rolling has no limit, so the angle is wrapped instead of clamped: 170 plus 20 becomes -170.
    bank_ = DeltaAngle(0.0f, bank_ + stick.x * rollRate * dt);
  }
  // A banked jet curves round; `yaw` is the heading asked for, which the nose follows.
  yaw += std::sin(glm::radians(bank_)) * bankTurnRate * dt;
  yaw = Repeat(yaw, 360.0f);
  // The nose takes the shorter way round: from 350 to 10 it turns 20 degrees forward, not 340
  // back.
  heading_ = Repeat(heading_ + DeltaAngle(heading_, yaw) * Ease(headingFollow, dt), 360.0f);

  float target = boosting_ ? boostSpeed : cruiseSpeed;
  // Climbing at 30 degrees is a pitch of -30, whose sine of -0.5 takes 4 m/s off a cruise speed of
  // 28.
  target += std::sin(glm::radians(pitch_)) * climbSpeedLoss;  // nose down (positive) gains speed
  speed_ = std::max(minSpeed, MoveTowards(speed_, target, acceleration * dt));

  // Bank is positive with the right wing down, the opposite of the roll angle expected here, hence
  // the minus.
  Quat attitude = FromEuler(Vec3(pitch_, heading_, -bank_));
  transform().SetRotation(attitude);
  // Replaces whatever the last collision did to the velocity, so a blocked jet keeps pressing
  // forward at speed_.
  rb->SetVelocity(attitude * kForward * speed_);
  rb->SetAngularVelocity(Vec3(0.0f));
}

void FlightController::AfterPhysicsStep() {
  // The hook is registered with the engine rather than called as a component method, so the active
  // state is checked here.
  if (!isActiveAndEnabled()) return;
  if (endOfFixedUpdateHook) endOfFixedUpdateHook(*this);
}

void FlightController::Bind(TypeBinder<FlightController>& b) {
  b.Field("cruiseSpeed", &FlightController::cruiseSpeed)
      .Field("boostSpeed", &FlightController::boostSpeed)
      .Field("yaw", &FlightController::yaw)
      .Field("yawSpeed", &FlightController::yawSpeed)
      .Field("simpleControl", &FlightController::simpleControl)
      .Field("regenerateHealth", &FlightController::regenerateHealth)
      .Field("maxRegenHealth", &FlightController::maxRegenHealth)
      .Field("weaponController", &FlightController::weaponController)
      .Property(
          "hitPoints", [](FlightController& f) { return f.hitPoints(); },
          [](FlightController& f, int v) { f.SetHitPoints(v); })
      .ReadOnly("speed", [](FlightController& f) { return f.speed(); })
      .ReadOnly("pitch", [](FlightController& f) { return f.pitch(); })
      .ReadOnly("bank", [](FlightController& f) { return f.bank(); })
      .ReadOnly("boosting", [](FlightController& f) { return f.boosting(); })
      .Op("AxisControl", &FlightController::AxisControl)
      .Op("SpeedUp", &FlightController::SpeedUp)
      .Op("LaunchWeapon", &FlightController::LaunchWeapon)
      .Op("SwitchWeapon", &FlightController::SwitchWeapon);
}

}  // namespace mech
