/*
 * Runs a car on Bullet's raycast vehicle. Awake finds or adds the body and measures the wheels;
 * the vehicle itself is built from those measurements by the first physics step that finds a
 * Bullet body. SetInput only stores throttle, steering and handbrake, and FixedUpdate turns them
 * into engine force, brake, grip and steering for the wheels. Bullet works the springs in its own
 * step while the vehicle is registered with the world, and Update copies the outcome to the wheel
 * models. The wheel arrays and Bullet's wheels share one index order: front left, front right,
 * rear left, rear right.
 */
#include "platform/kits/controllers/car_controller.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/binding_json.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/kits/controllers/kit_input.h"
#include "platform/physics/bullet_access.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace mech {

namespace {
constexpr const char* kWheelNames[4] = {"WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight"};
constexpr bool kFront[4] = {true, true, false, false};

inline btVector3 Bt(const Vec3& v) { return {v.x, v.y, v.z}; }

// The stock raycaster also hits the chassis it belongs to and trigger volumes; wheels must only
// ever stand on solid things other than their own car.
class WheelRaycaster final : public btVehicleRaycaster {
 public:
  WheelRaycaster(btDiscreteDynamicsWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}

  // A null return means the wheel hangs in the air. On a hit, the distance is a fraction of the
  // ray, 0 at `from` and 1 at `to`, from which Bullet works out the spring's length.
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct Callback final : btCollisionWorld::ClosestRayResultCallback {
      Callback(const btVector3& a, const btVector3& b, const btCollisionObject* self)
          : ClosestRayResultCallback(a, b), self(self) {}
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Rejected here, before the shape is tested, an object cannot hide the road behind it: the
        // ray passes through the car's own body and through triggers to the next solid thing.
        if (obj == self || (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
      }
      const btCollisionObject* self;
    };
    Callback cb(from, to, &chassis_);
    world_.rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
  }

 private:
  btDiscreteDynamicsWorld& world_;
  const btCollisionObject& chassis_;
};
}  // namespace

// The vehicle holds a plain pointer to the raycaster, so the raycaster is declared first and thus
// destroyed last. The world in turn holds a plain pointer to the vehicle, which the destructor
// withdraws before either of them goes.
struct RaycastVehicleState {
  btDiscreteDynamicsWorld* world = nullptr;
  btRigidBody* chassis = nullptr;
  std::unique_ptr<WheelRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  btRaycastVehicle::btVehicleTuning tuning;
  bool inWorld = false;

  // Called on every physics step, so it acts only on a change; a vehicle added twice would be
  // updated twice per step.
  void SetInWorld(bool in) {
    if (in == inWorld) return;
    if (in)
      world->addAction(vehicle.get());
    else
      world->removeAction(vehicle.get());
    inWorld = in;
  }
  ~RaycastVehicleState() {
    if (inWorld) world->removeAction(vehicle.get());
  }
};

// Both are defined here, where RaycastVehicleState is a complete type; the header only declares
// it, and unique_ptr cannot delete an incomplete type.
CarController::CarController() = default;
CarController::~CarController() = default;

Rigidbody* CarController::body() const { return body_.get(); }
bool CarController::hasVehicle() const { return vehicle_ != nullptr; }

// The projection on the nose leaves out sideways sliding: 10 m/s at 60 degrees to the nose counts
// as 5.
float CarController::forwardSpeed() const {
  Rigidbody* rb = body_.get();
  return rb ? glm::dot(rb->velocity(), transform().forward()) : 0.0f;
}

int CarController::wheelsOnGround() const {
  if (!vehicle_) return 0;
  int n = 0;
  for (int i = 0; i < vehicle_->vehicle->getNumWheels(); i++)
    if (vehicle_->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact) n++;
  return n;
}

// The values hold until the next call or until the car is enabled again, so code that drives with
// readInput off need not repeat them.
void CarController::SetInput(float throttleValue, float steeringValue, bool handbrakeOn) {
  throttle_ = std::clamp(throttleValue, -1.0f, 1.0f);
  steer_ = std::clamp(steeringValue, -1.0f, 1.0f);
  handbrake_ = handbrakeOn;
}

void CarController::Awake() {
  GameObject& go = gameObject();
  Rigidbody* rb = go.GetComponent<Rigidbody>();
  if (!rb) {
    rb = &go.AddComponent<Rigidbody>();
    rb->SetMass(1200.0f);
    rb->SetAngularDrag(0.5f);
  }
  body_ = rb;
  // Must come before the collider is added, since the box's height above the origin uses radius_.
  FindWheels();
  if (!go.GetComponentInChildren<Collider>(true)) {
    // A plain body shape so that the chassis never scrapes: its bottom clears the wheels' bottoms.
    go.AddComponent<BoxCollider>(Vec3(1.8f, 0.8f, 4.0f), Vec3(0.0f, radius_ + 0.45f, 0.0f));
  }
}

// Works in two passes, because the place of a wheel without a model depends on the radius, which
// is known only after all the models have been measured. An explicitly set transform wins over one
// found by name.
void CarController::FindWheels() {
  Ref<Transform>* explicitWheels[4] = {&wheelFrontLeft, &wheelFrontRight, &wheelRearLeft, &wheelRearRight};
  float modelled = 0.0f;
  int models = 0;
  for (int i = 0; i < 4; i++) {
    Transform* w = explicitWheels[i]->get();
    if (!w) w = transform().FindDeep(kWheelNames[i]);
    if (!w) continue;
    modelled += transform().InverseTransformPoint(w->position()).y;
    models++;
  }
  // An average height of 5 cm or less is not taken for a radius. Four models at 0.35 add up to
  // 1.4, above the 0.2 needed, and give 0.35; four at 0 fall back to 0.38.
  radius_ = wheelRadius > 0.0f ? wheelRadius : (models > 0 && modelled > 0.05f * models ? modelled / models : 0.38f);
  for (int i = 0; i < 4; i++) {
    Transform* w = explicitWheels[i]->get();
    if (!w) w = transform().FindDeep(kWheelNames[i]);
    // May be null: the physics wheel exists all the same, and only its visual update is skipped.
    wheels_[i] = w;
    if (w) {
      wheelRest_[i] = transform().InverseTransformPoint(w->position());
    } else {
      // A car without wheel models: a usual saloon's track and wheelbase.
      wheelRest_[i] = Vec3(i % 2 == 0 ? -0.8f : 0.8f, radius_, kFront[i] ? 1.3f : -1.3f);
    }
  }
}

void CarController::OnEnable() {
  // Old input is dropped so that a car enabled again does not drive off by itself.
  throttle_ = steer_ = 0.0f;
  handbrake_ = false;
  steerAngle_ = 0.0f;
}

// Taking the vehicle away also ends its spring and friction forces on the body. Once the car is
// enabled again, the next FixedUpdate builds a new one.
void CarController::OnDisable() { DestroyVehicle(); }
void CarController::OnDestroy() { DestroyVehicle(); }

void CarController::DestroyVehicle() { vehicle_.reset(); }

// True means that the body and the vehicle both exist and the body is simulated, which Drive and
// RightIfFlipped rely on without checking.
bool CarController::EnsureVehicle() {
  Rigidbody* rb = body_.get();
  if (!rb) return false;
  btRigidBody* chassis = BulletBody(*rb);
  // Comes before the null check so that a vehicle whose Bullet body has gone is dropped too, and
  // does not keep a dangling chassis pointer.
  if (vehicle_ && vehicle_->chassis != chassis) DestroyVehicle();  // the body was made anew
  if (!chassis) return false;
  if (!vehicle_) {
    auto v = std::make_unique<RaycastVehicleState>();
    v->world = &BulletWorld(gameObject().engine().System<PhysicsWorld>());
    v->chassis = chassis;
    // Bullet copies the tuning into each wheel as it is added. Later changes to the spring fields
    // therefore wait for a new vehicle, while grip is rewritten by Drive on every step.
    v->tuning.m_suspensionStiffness = suspensionStiffness;
    v->tuning.m_suspensionCompression = dampingCompression;
    v->tuning.m_suspensionDamping = dampingRelaxation;
    v->tuning.m_frictionSlip = frictionSlip;
    v->tuning.m_maxSuspensionForce = maxSuspensionForce;
    // Bullet wants centimetres here: a rest length of 0.3 m gives 45.
    v->tuning.m_maxSuspensionTravelCm = suspensionRestLength * 100.0f * 1.5f;
    v->raycaster = std::make_unique<WheelRaycaster>(*v->world, *chassis);
    v->vehicle = std::make_unique<btRaycastVehicle>(v->tuning, chassis, v->raycaster.get());
    v->vehicle->setCoordinateSystem(0, 1, 2);  // right X, up Y, forward Z
    const btVector3 down(0, -1, 0), axle(-1, 0, 0);
    for (int i = 0; i < 4; i++) {
      // The spring hangs from one rest length above the wheel's resting place, so a fully extended
      // spring puts the wheel centre exactly there: 0.38 + 0.3 = 0.68, less 0.3 is 0.38 again.
      Vec3 connection = wheelRest_[i] + kUp * suspensionRestLength;
      btWheelInfo& info =
          v->vehicle->addWheel(Bt(connection), down, axle, suspensionRestLength, radius_, v->tuning, kFront[i]);
      // The reference points into Bullet's growing wheel array, so it must be used before the next
      // addWheel, which may move the array.
      info.m_rollInfluence = rollInfluence;
      info.m_frictionSlip = kFront[i] ? frictionSlip : rearFrictionSlip;
    }
    vehicle_ = std::move(v);
  }
  // A sleeping chassis would stop the wheels being updated at all.
  chassis->forceActivationState(DISABLE_DEACTIVATION);
  // Wheels push on a kinematic chassis as on an infinitely heavy one: no use, and Bullet divides
  // by its mass, so the vehicle only runs while the body is simulated.
  vehicle_->SetInWorld(!rb->isKinematic());
  return !rb->isKinematic();
}

void CarController::Update() {
  if (skipUpdateHook && skipUpdateHook()) return;
  // With readInput off, whatever code last gave to SetInput stays in force.
  if (readInput) {
    SetInput(kits::Axis(verticalAxis), kits::Axis(horizontalAxis), kits::Key(handbrakeKey));
  }
  UpdateWheelVisuals();
}

void CarController::FixedUpdate() {
  // Bullet keeps a wheel's engine force until it is set again, so it has to be cleared here rather
  // than just left alone. Brake and steering keep their last values.
  if (skipFixedUpdateHook && skipFixedUpdateHook()) {
    // Nothing is read or driven; the car coasts on what it had, with its engine off.
    if (vehicle_)
      for (int i = 0; i < 4; i++) vehicle_->vehicle->applyEngineForce(0.0f, i);
    return;
  }
  if (!EnsureVehicle()) return;
  float dt = Time::deltaTime();
  Drive(dt);
  RightIfFlipped(dt);
}

void CarController::Drive(float dt) {
  btRaycastVehicle& v = *vehicle_->vehicle;
  float speed = forwardSpeed();
  float engine = 0.0f, brake = 0.0f;
  // Engine force is full up to a quarter of top speed, then fades. At 28 of 32 m/s the factor is
  // 1.25 - 0.875 = 0.375, so 5200 N becomes 1950 N per rear wheel; at 32 the engine cuts out.
  if (throttle_ > 0.05f) {
    if (speed < -1.0f)
      brake = brakeForce * throttle_;  // rolling back: stop first
    else if (speed < topSpeed)
      engine = motorForce * throttle_ * std::min(1.0f, 1.25f - speed / topSpeed);
  } else if (throttle_ < -0.05f) {
    // Throttle is negative here, so the brake needs its sign turned while the engine force keeps
    // it and pushes backwards.
    if (speed > 1.0f)
      brake = brakeForce * -throttle_;  // rolling forward: brake
    else if (speed > -topReverseSpeed)
      engine = reverseForce * throttle_;
  } else {
    brake = rollingBrake;
  }
  for (int i = 0; i < 4; i++) {
    btWheelInfo& info = v.getWheelInfo(i);
    bool rear = !kFront[i];
    v.applyEngineForce(rear ? engine : 0.0f, i);
    float b = brake;
    // The stronger brake wins instead of the two adding up: 160 and 260 give 260. Rear grip drops
    // as well, from 3.2 to 1.92, which is below the front's 2.6.
    if (rear && handbrake_) b = std::max(b, handbrakeForce);
    v.setBrake(b, i);
    // The handbrake lets the tail step out, which is the point of it.
    info.m_frictionSlip = rear ? (handbrake_ ? rearFrictionSlip * 0.6f : rearFrictionSlip) : frictionSlip;
  }

  // Halfway to top speed, at 16 of 32 m/s, the steering limit is halfway between 32 and 7 degrees,
  // 19.5. Reversing narrows it too, as the sign of the speed is dropped.
  float speedShare = std::clamp(std::abs(speed) / std::max(topSpeed, 1.0f), 0.0f, 1.0f);
  float limit = Lerp(maxSteerAngle, highSpeedSteerAngle, speedShare);
  steerAngle_ = MoveTowards(steerAngle_, steer_ * limit, steerSpeed * dt);
  v.setSteeringValue(glm::radians(steerAngle_), 0);
  v.setSteeringValue(glm::radians(steerAngle_), 1);

  // Grows with the square of the speed, 1800 N at 30 m/s, and pushes along the car's own down
  // axis, so it is left out with all wheels off the ground.
  if (downforce > 0.0f && wheelsOnGround() > 0) {
    body_->AddForce(-transform().up() * downforce * speed * speed, ForceMode::Force);
  }
}

void CarController::RightIfFlipped(float dt) {
  Rigidbody* rb = body_.get();
  // The up axis' y is the cosine of the tilt, so 0.3 means leaning more than about 72 degrees. One
  // step without both conditions starts the two seconds afresh.
  bool stuck = transform().up().y < 0.3f && glm::length(rb->velocity()) < 1.5f;
  flippedTime_ = stuck ? flippedTime_ + dt : 0.0f;
  if (flippedTime_ < 2.0f) return;
  flippedTime_ = 0.0f;
  // Back on its wheels where it lies, facing the way it was heading.
  Vec3 fwd = transform().forward();
  fwd.y = 0.0f;
  // A nose pointing straight up or down leaves no heading to normalize, so the world's forward
  // stands in.
  if (glm::length(fwd) < 1e-3f) fwd = kForward;
  transform().SetPositionAndRotation(transform().position() + kUp * 1.0f, LookRotation(glm::normalize(fwd)));
  rb->SetVelocity(Vec3(0.0f));
  rb->SetAngularVelocity(Vec3(0.0f));
}

void CarController::UpdateWheelVisuals() {
  if (!vehicle_) return;
  btRaycastVehicle& v = *vehicle_->vehicle;
  for (int i = 0; i < 4; i++) {
    Transform* w = wheels_[i].get();
    if (!w) continue;
    // Read, never recompute, the wheel's pose: Bullet's own update clears the contact flags.
    const btWheelInfo& info = v.getWheelInfo(i);
    // A wheel in the air hangs at full rest length, an offset of zero. On the ground, a spring
    // pressed from 0.3 to 0.2 raises the model by 0.1.
    float travel = info.m_raycastInfo.m_isInContact ? info.m_raycastInfo.m_suspensionLength : suspensionRestLength;
    // Only the spring's travel moves the model; its resting place stays as the art placed it.
    w->SetLocalPosition(wheelRest_[i] + kUp * (suspensionRestLength - travel));
    float steer = kFront[i] ? steerAngle_ : 0.0f;
    // The spin is applied first and the steering second, so the wheel rolls about its own axle
    // after that axle has been turned.
    w->SetLocalRotation(AngleAxis(steer, kUp) * AngleAxis(glm::degrees(info.m_rotation), kRight));
  }
}

// The bound wheelRadius is the radius in use, not the public field, which may be 0 to ask for
// measuring.
void CarController::Bind(TypeBinder<CarController>& b) {
  b.Field("motorForce", &CarController::motorForce)
      .Field("brakeForce", &CarController::brakeForce)
      .Field("handbrakeForce", &CarController::handbrakeForce)
      .Field("topSpeed", &CarController::topSpeed)
      .Field("maxSteerAngle", &CarController::maxSteerAngle)
      .Field("frictionSlip", &CarController::frictionSlip)
      .Field("readInput", &CarController::readInput)
      .ReadOnly("wheelRadius", [](CarController& c) { return c.Radius(); })
      .ReadOnly("throttle", [](CarController& c) { return c.throttle(); })
      .ReadOnly("steering", [](CarController& c) { return c.steering(); })
      .ReadOnly("handbrake", [](CarController& c) { return c.handbrake(); })
      .ReadOnly("forwardSpeed", [](CarController& c) { return c.forwardSpeed(); })
      .ReadOnly("steerAngle", [](CarController& c) { return c.steerAngle(); })
      .ReadOnly("wheelsOnGround", [](CarController& c) { return c.wheelsOnGround(); })
      .Op("SetInput", &CarController::SetInput);
}

}  // namespace mech
