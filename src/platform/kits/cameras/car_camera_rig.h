#pragma once
// The chase camera of the car form: behind and above the car, swinging round with it a little
// late so that turns read, looking along the way the car travels when it slides, widening its
// view with speed and pulling in ahead of walls. Sits on the camera's own object (or a parent of
// the camera); enabling the rig's camera is how the game switches to it. The mouse (captured) and
// the right stick orbit the view round the car; it swings back behind when left alone.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/kits/cameras/orbit_look.h"

namespace mech {

class Camera;

class CarCameraRig : public Behaviour {
  MECH_COMPONENT(CarCameraRig, Behaviour)

 public:
  Ref<Transform> target;
  float distance = 7.0f;
  float height = 2.6f;
  float lookHeight = 1.1f;         // the point watched, above the car's origin
  float lookAhead = 0.12f;         // seconds of travel to look ahead of the car
  float positionSmoothing = 6.0f;  // 1/s
  float rotationSmoothing = 3.5f;  // 1/s: how late the camera swings round in a turn
  float baseFieldOfView = 60.0f;
  float speedFieldOfView = 12.0f;  // added at topSpeedForView
  float topSpeedForView = 30.0f;
  float collisionRadius = 0.3f;
  float groundClearance = 0.4f;
  int collisionLayers = ~0;
  kits::OrbitLook orbit;  // the player's look round the car

  Camera* camera() const;
  void SetTarget(Transform* newTarget);
  // Behind the target at once.
  void ReInitialize();

  static void Bind(TypeBinder<CarCameraRig>& b);

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void Place(float dt, bool snap);
  Ref<Camera> camera_;
  float yaw_ = 0.0f;
  Vec3 lastTargetPos_{0.0f};
  Vec3 velocity_{0.0f};
  bool initialised_ = false;
};

}  // namespace mech
