/*
 * Places a chase camera behind a car. LateUpdate hands real time to Place, which turns the car's
 * motion into a heading, eases yaw_ towards it, adds the player's orbit and aims an arm from a
 * watched point; physics probes then shorten the arm and lift its end off the ground. ReInitialize
 * runs the same path as a snap, without easing, and sets the flag LateUpdate checks.
 */
#include "platform/kits/cameras/car_camera_rig.h"

#include <algorithm>
#include <cmath>

#include "platform/core/binding_json.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/kits/cameras/camera_probe.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"

namespace mech {

namespace {
// Share of the remaining gap to close in dt, independent of frame rate: rate 6 over 0.1 s gives
// about 0.45, and no time gives 0.
float Ease(float rate, float dt) { return 1.0f - std::exp(-rate * dt); }
}  // namespace

Camera* CarCameraRig::camera() const {
  if (Camera* c = camera_.get()) return c;
  return gameObject().GetComponentInChildren<Camera>(true);
}

void CarCameraRig::Awake() {
  Camera* cam = gameObject().GetComponentInChildren<Camera>(true);
  if (!cam) cam = &gameObject().AddComponent<Camera>();
  camera_ = cam;
}

void CarCameraRig::SetTarget(Transform* newTarget) {
  target = newTarget;
  ReInitialize();
}

void CarCameraRig::ReInitialize() {
  Transform* t = target.get();
  if (!t) return;
  yaw_ = t->eulerAngles().y;
  lastTargetPos_ = t->position();
  // The snap below passes no time, so a target without a Rigidbody gets no velocity there; zero
  // keeps the last target's speed out of the look-ahead.
  velocity_ = Vec3(0.0f);
  initialised_ = true;
  Place(0.0f, true);
}

void CarCameraRig::Place(float dt, bool snap) {
  Transform* t = target.get();
  if (!t) return;
  Vec3 pos = t->position();
  if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>())
    velocity_ = rb->velocity();
  else if (dt > 0.0f)
    velocity_ = (pos - lastTargetPos_) / dt;
  lastTargetPos_ = pos;

  // Follow the heading of travel when the car moves forward at a fair pace (drifts show), its
  // nose otherwise (reversing keeps the camera behind the car, not in front of it).
  Vec3 fwd = t->forward();
  Vec3 flatVel(velocity_.x, 0.0f, velocity_.z);
  float heading = t->eulerAngles().y;
  if (glm::length(flatVel) > 4.0f && glm::dot(flatVel, fwd) > 0.0f) {
    float travel = glm::degrees(std::atan2(flatVel.x, flatVel.z));
    // Halfway between travel and nose, by the short way round: travel 350 and nose 10 give 360,
    // not 180.
    heading = travel + DeltaAngle(travel, heading) * 0.5f;
  }
  yaw_ = snap ? heading : yaw_ + DeltaAngle(yaw_, heading) * Ease(rotationSmoothing, dt);

  Vec3 look = pos + kUp * lookHeight + flatVel * lookAhead;
  if (snap) orbit.Reset();
  orbit.Update(snap ? 0.0f : Time::deltaTime(), dt);
  // The player's look turns the arm round the watched point: yaw about the vertical, pitch up or
  // down from the rig's own height.
  Quat yawRot = FromEuler(Vec3(0.0f, yaw_ + orbit.yaw, 0.0f));
  // The arm starts at the watched point, already lookHeight up, so by default it goes 1.5 up and 7
  // back.
  Vec3 offset = yawRot * Vec3(0.0f, height - lookHeight, -distance);
  float len = glm::length(offset);
  if (orbit.pitch != 0.0f) {
    // The default arm stands about 12 degrees up, so an orbit pitch of 45 gives 57. The upper
    // limit stops short of vertical, where the view would have no heading.
    const float elevation =
        std::clamp(glm::degrees(std::atan2(height - lookHeight, distance)) + orbit.pitch, -10.0f, 75.0f);
    offset = yawRot * Vec3(0.0f, std::sin(glm::radians(elevation)), -std::cos(glm::radians(elevation))) * len;
  }
  Vec3 dir = offset / len;
  Engine& engine = gameObject().engine();
  float clear = kits::ClearDistance(engine, look, dir, len, collisionRadius, collisionLayers, t);
  Vec3 wanted = look + dir * clear;
  Vec3 current = transform().position();
  // Walls pull the camera in at once; otherwise it eases.
  Vec3 next = (snap || clear < len - 0.01f) ? wanted : current + (wanted - current) * Ease(positionSmoothing, dt);
  float floor = kits::GroundHeightBelow(engine, next, collisionLayers, t);
  // Without ground the height is minus infinity and this never applies. The view is taken
  // afterwards, so a raised camera still faces the watched point.
  if (next.y < floor + groundClearance) next.y = floor + groundClearance;

  transform().SetPosition(next);
  Vec3 view = look - next;
  if (glm::length(view) > 1e-4f) transform().SetRotation(LookRotation(view));
  if (Camera* cam = camera()) {
    // Half of topSpeedForView adds half of speedFieldOfView: 66 degrees at the defaults. The
    // minimum of 1 avoids dividing by zero.
    float share = std::clamp(glm::length(flatVel) / std::max(topSpeedForView, 1.0f), 0.0f, 1.0f);
    float fov = baseFieldOfView + speedFieldOfView * share;
    cam->fieldOfView = snap ? fov : cam->fieldOfView + (fov - cam->fieldOfView) * Ease(2.0f, dt);
  }
}

void CarCameraRig::LateUpdate() {
  if (!target) return;
  if (!initialised_) {
    ReInitialize();
    return;
  }
  Place(Time::unscaledDeltaTime(), false);
}

void CarCameraRig::Bind(TypeBinder<CarCameraRig>& b) {
  b.Field("target", &CarCameraRig::target)
      .Field("distance", &CarCameraRig::distance)
      .Field("height", &CarCameraRig::height)
      .Field("positionSmoothing", &CarCameraRig::positionSmoothing)
      .Field("rotationSmoothing", &CarCameraRig::rotationSmoothing)
      .Field("baseFieldOfView", &CarCameraRig::baseFieldOfView)
      .ReadOnly("lookYaw", [](CarCameraRig& r) { return r.orbit.yaw; })
      .ReadOnly("lookPitch", [](CarCameraRig& r) { return r.orbit.pitch; })
      .Op("SetTarget", &CarCameraRig::SetTarget)
      .Op("ReInitialize", &CarCameraRig::ReInitialize);
}

}  // namespace mech
