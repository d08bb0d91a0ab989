#pragma once
// The jet's camera. Views to switch between (chase, cockpit, far); the chase views trail the jet
// in its heading, taking only part of its pitch and bank so that the horizon stays readable and
// a climbing jet is seen from behind rather than from below, and never dip under the ground or into a building. Reached
// through Instance(): the flight camera enabled last, or the first one in the scene. The mouse
// (captured) and the right stick turn the view round the jet (in the cockpit: the head), and it
// swings back ahead when left alone.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/kits/cameras/orbit_look.h"

namespace mech {

class Camera;

struct FlightCameraView {
  std::string name;
  Vec3 offset{0.0f, 4.0f, -16.0f};  // in the jet's frame
  Vec3 lookAt{0.0f, 1.5f, 12.0f};   // the point watched, in the jet's frame
  float fieldOfView = 60.0f;
  float followSharpness = 7.0f;  // 1/s; 0: fixed to the jet (cockpit)
  float bankFollow = 0.35f;      // share of the jet's bank the camera leans into
  float pitchFollow = 0.45f;     // share of the jet's pitch the camera takes: a climb stays in view
};

class FlightCamera : public Behaviour {
  MECH_COMPONENT(FlightCamera, Behaviour)

 public:
  FlightCamera();

  // The jet watched; the current flight controller's when unset.
  Ref<Transform> target;
  std::vector<FlightCameraView> views;
  int currentView = 0;
  float collisionRadius = 0.4f;
  float groundClearance = 1.0f;
  int collisionLayers = ~0;
  kits::OrbitLook orbit;  // the player's look round the jet

  static FlightCamera* Instance();
  Camera* camera() const;
  const FlightCameraView* view() const;
  // The next view, wrapping after the last. Returns its index.
  int SwitchView();
  void SetTarget(Transform* newTarget);
  void ReInitialize();

  static std::vector<FlightCameraView> DefaultViews();
  static void Bind(TypeBinder<FlightCamera>& b);

 protected:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  Transform* Watched() const;
  void Place(float dt, bool snap);
  static Ref<FlightCamera> active_;
  Ref<Camera> camera_;
  Quat frame_{1, 0, 0, 0};  // the smoothed jet frame the camera trails in
  bool initialised_ = false;
};

}  // namespace mech
