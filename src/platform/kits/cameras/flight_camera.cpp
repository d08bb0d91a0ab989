/*
 * Carries a camera with a jet, trailing it or fixed to it as the chosen view says. Place builds a
 * frame from the jet's heading and a share of its pitch and bank, smooths it in frame_, and sets
 * the camera and the watched point in that frame; trailing views are also probed for obstacles and
 * ground. LateUpdate runs it with easing, while SwitchView and ReInitialize snap. All instances
 * share active_, which OnEnable overwrites.
 */
#include "platform/kits/cameras/flight_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/binding_json.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/kits/cameras/camera_probe.h"
#include "platform/kits/controllers/flight_controller.h"
#include "platform/render/camera.h"

namespace mech {

Ref<FlightCamera> FlightCamera::active_;

namespace {
float Ease(float rate, float dt) { return 1.0f - std::exp(-rate * dt); }
}  // namespace

std::vector<FlightCameraView> FlightCamera::DefaultViews() {
  // The values are positional: bankFollow comes before pitchFollow, and a followSharpness of 0
  // makes Cockpit rigid in Place.
  return {
      {"Chase", {0.0f, 4.0f, -16.0f}, {0.0f, 1.5f, 14.0f}, 60.0f, 7.0f, 0.35f, 0.45f},
      {"Cockpit", {0.0f, 1.0f, 2.2f}, {0.0f, 1.0f, 30.0f}, 70.0f, 0.0f, 1.0f, 1.0f},
      {"Far", {0.0f, 9.0f, -34.0f}, {0.0f, 0.0f, 20.0f}, 55.0f, 4.0f, 0.2f, 0.3f},
  };
}

FlightCamera::FlightCamera() : views(DefaultViews()) {}

FlightCamera* FlightCamera::Instance() {
  if (FlightCamera* c = active_.get()) return c;
  Engine* e = Engine::TryGet();
  if (!e) return nullptr;
  FlightCamera* found = e->FindObjectOfType<FlightCamera>(true);
  // A search that finds nothing stores null, so the next call searches again.
  active_ = found;
  return found;
}

Camera* FlightCamera::camera() const {
  if (Camera* c = camera_.get()) return c;
  return gameObject().GetComponentInChildren<Camera>(true);
}

const FlightCameraView* FlightCamera::view() const {
  if (views.empty()) return nullptr;
  // currentView can be written from outside, so it is clamped: with three views, -1 gives the
  // first and 7 the last.
  return &views[static_cast<size_t>(std::clamp(currentView, 0, static_cast<int>(views.size()) - 1))];
}

void FlightCamera::Awake() {
  Camera* cam = gameObject().GetComponentInChildren<Camera>(true);
  if (!cam) cam = &gameObject().AddComponent<Camera>();
  camera_ = cam;
}

void FlightCamera::OnEnable() { active_ = this; }

int FlightCamera::SwitchView() {
  if (views.empty()) return 0;
  currentView = (currentView + 1) % static_cast<int>(views.size());
  // A cut, not a swoop: views are far apart and a long glide through the jet looks wrong.
  Place(0.0f, true);
  return currentView;
}

void FlightCamera::SetTarget(Transform* newTarget) {
  target = newTarget;
  ReInitialize();
}

void FlightCamera::ReInitialize() {
  // With nothing to watch this becomes false, and LateUpdate tries again once something appears.
  initialised_ = Watched() != nullptr;
  Place(0.0f, true);
}

Transform* FlightCamera::Watched() const {
  if (Transform* t = target.get()) return t;
  if (FlightController* f = FlightController::current.get())
    if (f->gameObject().activeInHierarchy()) return &f->transform();
  return nullptr;
}

void FlightCamera::Place(float dt, bool snap) {
  Transform* t = Watched();
  const FlightCameraView* v = view();
  if (!t || !v) return;
  // The jet's heading, with the view's share of its pitch and bank.
  Vec3 e = t->eulerAngles();
  // The angle must be signed before a share is taken: a bank of 350 becomes -10, and 0.35 of that
  // is -3.5, where 350 itself would give 122.5.
  float bank = DeltaAngle(0.0f, e.z);
  float pitch = DeltaAngle(0.0f, e.x);
  Quat wanted = FromEuler(Vec3(pitch * v->pitchFollow, e.y, bank * v->bankFollow));
  bool rigid = v->followSharpness <= 0.0f;
  // A rigid view takes the frame directly, since Ease at rate 0 returns 0 and would leave frame_
  // behind.
  frame_ = (snap || rigid) ? wanted : glm::slerp(frame_, wanted, Ease(v->followSharpness, dt));

  Vec3 origin = t->position();
  if (snap) orbit.Reset();
  orbit.Update(snap ? 0.0f : Time::deltaTime(), dt);
  // The look turns the chase views round the jet and the cockpit's view round the seat, in the
  // trailing frame: yaw about its up, pitch about its right (up looks up, so the camera drops).
  const Quat turn = FromEuler(Vec3(orbit.pitch, orbit.yaw, 0.0f));
  // The point the look turns about. In a rigid view it equals the offset, so pos stays at the seat
  // and only look moves; otherwise it is the jet's origin.
  const Vec3 seat = rigid ? v->offset : Vec3(0.0f);
  Vec3 look = origin + frame_ * (seat + turn * (v->lookAt - seat));
  Vec3 pos = origin + frame_ * (seat + turn * (v->offset - seat));
  if (!rigid) {
    Engine& engine = gameObject().engine();
    Vec3 pivot = origin + frame_ * Vec3(0.0f, v->offset.y * 0.25f, 0.0f);
    Vec3 away = pos - pivot;
    float len = glm::length(away);
    if (len > 1e-3f) {
      float clear = kits::ClearDistance(engine, pivot, away / len, len, collisionRadius, collisionLayers, t);
      pos = pivot + away / len * clear;
    }
    float floor = kits::GroundHeightBelow(engine, pos, collisionLayers, t);
    if (pos.y < floor + groundClearance) pos.y = floor + groundClearance;
  }
  transform().SetPosition(pos);
  Vec3 dir = look - pos;
  // The frame's own up leans the horizon by the view's share of the bank.
  if (glm::length(dir) > 1e-4f) transform().SetRotation(LookRotation(dir, frame_ * kUp));
  // Only a snap sets this, so a view change has to go through SwitchView or ReInitialize to bring
  // its field of view.
  if (Camera* cam = camera(); cam && snap) cam->fieldOfView = v->fieldOfView;
}

void FlightCamera::LateUpdate() {
  if (!Watched()) return;
  if (!initialised_) {
    ReInitialize();
    return;
  }
  Place(Time::unscaledDeltaTime(), false);
}

void FlightCamera::Bind(TypeBinder<FlightCamera>& b) {
  b.Field("target", &FlightCamera::target)
      .Field("currentView", &FlightCamera::currentView)
      .ReadOnly("lookYaw", [](FlightCamera& c) { return c.orbit.yaw; })
      .ReadOnly("lookPitch", [](FlightCamera& c) { return c.orbit.pitch; })
      .Op("SwitchView", &FlightCamera::SwitchView)
      .Op("SetTarget", &FlightCamera::SetTarget)
      .Op("ReInitialize", &FlightCamera::ReInitialize);
}

}  // namespace mech
