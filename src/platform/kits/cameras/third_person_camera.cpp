#include "platform/kits/cameras/third_person_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/binding_json.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/look_settings.h"
#include "platform/kits/cameras/camera_probe.h"
#include "platform/kits/controllers/kit_input.h"
#include "platform/kits/controllers/third_person_controller.h"
#include "platform/render/camera.h"

namespace mech {

namespace {
float Ease(float rate, float dt) { return 1.0f - std::exp(-rate * dt); }
constexpr float kLiftStep = 10.0f;  // degrees between the heights tried

ThirdPersonCameraState Blend(const ThirdPersonCameraState& a, const ThirdPersonCameraState& b, float t) {
  ThirdPersonCameraState r = b;
  r.offset = glm::mix(a.offset, b.offset, t);
  r.distance = Lerp(a.distance, b.distance, t);
  r.height = Lerp(a.height, b.height, t);
  r.fieldOfView = Lerp(a.fieldOfView, b.fieldOfView, t);
  r.minPitch = Lerp(a.minPitch, b.minPitch, t);
  r.maxPitch = Lerp(a.maxPitch, b.maxPitch, t);
  return r;
}
}  // namespace

std::vector<ThirdPersonCameraState> ThirdPersonCamera::DefaultStates() {
  // The robot stands about 2.8 tall; the dog about 1.2. Far enough back that the form takes about
  // a quarter of the screen's height and the street ahead stays readable.
  return {
      {"Default", {0.0f, 0.0f, 0.0f}, 7.5f, 2.2f, 60.0f, 12.0f, -25.0f, 65.0f},
      {"RobotInitial", {0.0f, 0.0f, 0.0f}, 9.0f, 2.8f, 60.0f, 12.0f, -25.0f, 65.0f},
      {"RobotRight", {1.4f, 0.0f, 0.0f}, 6.0f, 2.6f, 55.0f, 8.0f, -30.0f, 55.0f},
      {"Dog", {0.0f, 0.0f, 0.0f}, 6.0f, 1.5f, 62.0f, 10.0f, -20.0f, 60.0f},
  };
}

ThirdPersonCamera::ThirdPersonCamera() : states(DefaultStates()) { blended_ = states.front(); }

Camera* ThirdPersonCamera::camera() const {
  if (Camera* c = camera_.get()) return c;
  return gameObject().GetComponentInChildren<Camera>(true);
}

void ThirdPersonCamera::Awake() {
  Camera* cam = gameObject().GetComponentInChildren<Camera>(true);
  if (!cam) cam = &gameObject().AddComponent<Camera>();
  camera_ = cam;
  if (const ThirdPersonCameraState* s = FindState(currentState_)) blended_ = *s;
}

const ThirdPersonCameraState* ThirdPersonCamera::FindState(const std::string& name) const {
  for (const auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

bool ThirdPersonCamera::SetCameraState(const std::string& name) {
  if (!FindState(name)) return false;
  currentState_ = name;
  return true;
}

void ThirdPersonCamera::SetTarget(Transform* newTarget) {
  bool changed = target.get() != newTarget;
  target = newTarget;
  if (!newTarget) return;
  // A character with no camera of its own walks relative to this one.
  if (auto* character = newTarget->gameObject().GetComponent<ThirdPersonController>())
    if (!character->mainCamera) character->mainCamera = camera();
  // A new subject is framed at once, behind it: gliding over from the last one shows nothing.
  if (changed || !initialised_) ReInitialize();
}

void ThirdPersonCamera::ReInitialize() {
  Transform* t = target.get();
  if (const ThirdPersonCameraState* s = FindState(currentState_)) blended_ = *s;
  if (!t) return;
  yaw_ = t->eulerAngles().y;
  pitch_ = blended_.defaultPitch;
  distance_ = blended_.distance;
  idleTime_ = 0.0f;
  initialised_ = true;
  Place(0.0f, true);
}

float ThirdPersonCamera::ClearDistance(const Vec3& pivot, const Vec3& back, float wanted) const {
  return kits::ClearDistance(gameObject().engine(), pivot, back, wanted, collisionRadius, collisionLayers,
                             target.get());
}

void ThirdPersonCamera::Place(float dt, bool snap) {
  Transform* t = target.get();
  if (!t) return;
  const ThirdPersonCameraState* state = FindState(currentState_);
  if (state) blended_ = snap ? *state : Blend(blended_, *state, Ease(stateBlendSpeed, dt));

  // Orbit on game time, so a paused game does not spin the view; follow on real time, so slow
  // motion still frames the target.
  float gameDt = snap ? 0.0f : Time::deltaTime();
  bool running = !snap && Time::timeScale() > 0.01f;
  bool mouseOrbits = running && (kits::CursorCaptured() || (!mouseOrbitKey.empty() && kits::Key(mouseOrbitKey)));
  // The mouse gives a distance moved this frame, the stick a rate.
  float mx = mouseOrbits ? kits::Axis(orbitXAxis) : 0.0f, my = mouseOrbits ? kits::Axis(orbitYAxis) : 0.0f;
  float sx = running ? kits::Axis(stickXAxis) : 0.0f, sy = running ? kits::Axis(stickYAxis) : 0.0f;
  const LookSettings& preference = LookSettings::Current();
  float dYaw = (mx * mouseSensitivity + sx * orbitSpeedX * gameDt) * preference.sensitivity;
  float dPitch = (my * mouseSensitivity + sy * orbitSpeedY * gameDt) * preference.sensitivity;
  yaw_ = Repeat(yaw_ + dYaw, 360.0f);
  pitch_ += (invertY != preference.invertY) ? dPitch : -dPitch;
  pitch_ = std::clamp(pitch_, blended_.minPitch, blended_.maxPitch);
  float ox = std::abs(mx) + std::abs(sx), oy = std::abs(my) + std::abs(sy);

  Vec3 desiredPivot = t->position() + kUp * blended_.height;
  Vec3 moved = desiredPivot - pivot_;
  if (std::abs(ox) + std::abs(oy) > 0.01f)
    idleTime_ = 0.0f;
  else
    idleTime_ += dt;
  float targetSpeed = dt > 0.0f ? glm::length(Vec3(moved.x, 0.0f, moved.z)) / dt : 0.0f;
  if (!snap && autoRecenterDelay > 0.0f && idleTime_ > autoRecenterDelay && targetSpeed > 1.0f) {
    float behind = t->eulerAngles().y;
    float diff = DeltaAngle(yaw_, behind);
    // Only running away from the view swings it round: running across it or towards it must not
    // turn the camera, or a sideways run would circle and a run back would flip the view.
    if (std::abs(diff) < 75.0f) yaw_ += std::clamp(diff, -autoRecenterSpeed * dt, autoRecenterSpeed * dt);
  }
  pivot_ = snap ? desiredPivot : pivot_ + moved * Ease(followSpeed, dt);

  Quat yawOnly = FromEuler(Vec3(0.0f, yaw_, 0.0f));
  Quat orbit = FromEuler(Vec3(pitch_ + lift_, yaw_, 0.0f));
  // The shoulder offset is itself checked, so a wall beside the target does not swallow it.
  Vec3 side = yawOnly * blended_.offset;
  float sideLen = glm::length(side);
  Vec3 focus = pivot_;
  if (sideLen > 1e-3f) focus += side / sideLen * ClearDistance(pivot_, side / sideLen, sideLen);
  // Too close behind the target to read it: find how far the camera has to rise to keep its
  // distance (or the height that gives it the most room), and ease there; it settles back down
  // once the way behind is clear.
  auto backAt = [&](float pitch) { return FromEuler(Vec3(pitch, yaw_, 0.0f)) * -kForward; };
  float wantedLift = 0.0f;
  float clear = ClearDistance(focus, backAt(pitch_), blended_.distance);
  if (clear < std::min(minDistance, blended_.distance) && pitch_ < liftMaxPitch) {
    float best = clear;
    for (float p = pitch_ + kLiftStep;; p += kLiftStep) {
      p = std::min(p, liftMaxPitch);
      float c = ClearDistance(focus, backAt(p), blended_.distance);
      if (c > best + 0.05f) best = c, wantedLift = p - pitch_;
      if (c >= minDistance || p >= liftMaxPitch) break;
    }
  }
  lift_ = snap ? wantedLift : lift_ + (wantedLift - lift_) * Ease(wantedLift > lift_ ? 10.0f : 2.5f, dt);
  if (lift_ < 0.01f) lift_ = 0.0f;
  Vec3 back = backAt(std::min(pitch_ + lift_, std::max(pitch_, liftMaxPitch)));
  // Whatever the height, the view ends clear of the wall: a view from close behind the target is
  // better than one from inside the wall.
  if (lift_ > 0.0f) clear = ClearDistance(focus, back, blended_.distance);
  // Pull in at once (never show the inside of a wall), ease back out.
  distance_ = (snap || clear < distance_) ? clear : distance_ + (clear - distance_) * Ease(4.0f, dt);
  Vec3 pos = focus + back * distance_;
  float floor = kits::GroundHeightBelow(gameObject().engine(), pos, collisionLayers, target.get());
  if (pos.y < floor + groundClearance) pos.y = floor + groundClearance;

  transform().SetPosition(pos);
  Vec3 look = focus - pos;
  transform().SetRotation(glm::length(look) > 1e-4f ? LookRotation(look) : orbit);
  if (Camera* cam = camera()) cam->fieldOfView = blended_.fieldOfView;
}

void ThirdPersonCamera::LateUpdate() {
  if (!target) return;
  if (!initialised_) {
    ReInitialize();
    return;
  }
  Place(Time::unscaledDeltaTime(), false);
}

void ThirdPersonCamera::Bind(TypeBinder<ThirdPersonCamera>& b) {
  b.Field("target", &ThirdPersonCamera::target)
      .Field("followSpeed", &ThirdPersonCamera::followSpeed)
      .Field("stateBlendSpeed", &ThirdPersonCamera::stateBlendSpeed)
      .Field("orbitSpeedX", &ThirdPersonCamera::orbitSpeedX)
      .Field("orbitSpeedY", &ThirdPersonCamera::orbitSpeedY)
      .Field("invertY", &ThirdPersonCamera::invertY)
      .Field("autoRecenterDelay", &ThirdPersonCamera::autoRecenterDelay)
      .ReadOnly("currentStateName", [](ThirdPersonCamera& c) { return c.currentStateName(); })
      .ReadOnly("yaw", [](ThirdPersonCamera& c) { return c.yaw(); })
      .ReadOnly("pitch", [](ThirdPersonCamera& c) { return c.pitch(); })
      .ReadOnly("currentDistance", [](ThirdPersonCamera& c) { return c.currentDistance(); })
      .ReadOnly("lift", [](ThirdPersonCamera& c) { return c.lift(); })
      .Field("minDistance", &ThirdPersonCamera::minDistance)
      .Op("SetCameraState", &ThirdPersonCamera::SetCameraState)
      .Op("SetTarget", &ThirdPersonCamera::SetTarget)
      .Op("ReInitialize", &ThirdPersonCamera::ReInitialize);
}

}  // namespace mech
