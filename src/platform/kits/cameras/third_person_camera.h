#pragma once
// The orbiting follow camera of the walking forms. It sits on the camera's own object, circles a
// target at the distance and height of a named camera state, turns with the mouse or the right
// stick, swings back behind a moving target when left alone, and pulls in towards the target
// whenever something solid stands between them, so it never looks through a wall or the ground.
// Where that would bring it nearer than minDistance (a bench, a lamp or a wall just behind), it
// rises instead and looks down over the obstacle, so the form stays readable.
//
// States blend: SetCameraState("RobotRight") eases into the shoulder view rather than jumping.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace mech {

class Camera;

struct ThirdPersonCameraState {
  std::string name;
  Vec3 offset{0.0f};      // of the pivot from the target, in the camera's yaw frame (x: shoulder)
  float distance = 5.0f;  // behind the pivot
  float height = 1.8f;    // of the pivot above the target
  float fieldOfView = 60.0f;
  float defaultPitch = 12.0f;  // degrees down, after ReInitialize
  float minPitch = -25.0f;
  float maxPitch = 65.0f;
};

class ThirdPersonCamera : public Behaviour {
  MECH_COMPONENT(ThirdPersonCamera, Behaviour)

 public:
  ThirdPersonCamera();

  Ref<Transform> target;
  std::vector<ThirdPersonCameraState> states;  // "RobotInitial", "RobotRight", "Dog" and a "Default"

  float followSpeed = 12.0f;     // how quickly the pivot catches up (1/s)
  float stateBlendSpeed = 6.0f;  // how quickly a new state's values are reached (1/s)
  float orbitSpeedX = 180.0f;    // right stick: degrees per second at full deflection
  float orbitSpeedY = 120.0f;
  float mouseSensitivity = 2.5f;  // degrees per unit of mouse axis (a tenth of a pixel each)
  bool invertY = false;
  // Swing behind a moving target after this long without orbit input (0: never).
  float autoRecenterDelay = 1.5f;
  float autoRecenterSpeed = 90.0f;  // degrees per second at most
  float collisionRadius = 0.25f;
  // Nearer than this the camera would rather rise over what is behind the target (up to
  // liftMaxPitch degrees down); only when no height helps does it come closer. 0 keeps the plain
  // pull-in; the game's rig sets its own.
  float minDistance = 0.0f;
  float liftMaxPitch = 72.0f;
  float groundClearance = 0.35f;
  int collisionLayers = ~0;
  // The mouse turns the view while the cursor is captured (CursorCapture: a level in play), and
  // otherwise only while this key is held; empty: never with a free pointer, which then belongs
  // to the HUD and the windows.
  std::string mouseOrbitKey;
  std::string orbitXAxis = "Mouse X";
  std::string orbitYAxis = "Mouse Y";
  std::string stickXAxis = "RightStickX";
  std::string stickYAxis = "RightStickY";

  // The camera this rig drives (on its own object or a child); added in Awake when missing.
  Camera* camera() const;
  const std::string& currentStateName() const { return currentState_; }
  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  float currentDistance() const { return distance_; }
  // Degrees the camera has risen above the player's own pitch to keep its distance.
  float lift() const { return lift_; }

  // Switches to a named state; an unknown name keeps the current one and answers false.
  bool SetCameraState(const std::string& name);
  // A different target is framed at once (ReInitialize); the same one again changes nothing.
  void SetTarget(Transform* newTarget);
  // Puts the camera behind the target at the current state's values at once, without blending
  // (after a transformation or a respawn).
  void ReInitialize();
  const ThirdPersonCameraState* FindState(const std::string& name) const;

  static std::vector<ThirdPersonCameraState> DefaultStates();
  static void Bind(TypeBinder<ThirdPersonCamera>& b);

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void Place(float dt, bool snap);
  float ClearDistance(const Vec3& pivot, const Vec3& back, float wanted) const;

  Ref<Camera> camera_;
  std::string currentState_ = "Default";
  ThirdPersonCameraState blended_;  // what the camera uses this frame, eased towards the state
  Vec3 pivot_{0.0f};
  float yaw_ = 0.0f;
  float pitch_ = 12.0f;
  float distance_ = 5.0f;
  float idleTime_ = 0.0f;
  float lift_ = 0.0f;
  bool initialised_ = false;
};

}  // namespace mech
