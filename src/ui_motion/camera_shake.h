#pragma once
// A camera shake for effects (slams, explosions, landings): a rotation shake of a camera that
// settles back where it began. In the gameplay scene the camera shaken is the one serving the
// current form at the moment the shake starts, with its rotation at that moment as the rest
// rotation, so a shake that waited out a form change still shakes the camera now in use. Without
// a gameplay controller it shakes `cameraTransform`, else the main camera.
#include "platform/core/runtime.h"
#include "platform/tween/tweens.h"

namespace mech {

class CameraShake : public Behaviour {
  MECH_COMPONENT(CameraShake, Behaviour)

 public:
  CameraShake() { SetThinks(false); }

  Ref<Transform> cameraTransform;  // the camera outside the gameplay scene
  float delay = 0.0f;              // game seconds before the shake starts
  float shakeDuration = 0.5f;
  float strength = 3.0f;  // degrees
  int vibrato = 10;
  float randomness = 90.0f;
  bool fadeOut = true;
  bool shakeOnEnable = true;

  // Starts a shake after `delay`; a shake still running settles first.
  void Shake();
  // The camera a shake starting now would move.
  Transform* CameraToShake() const;
  Transform* shakingCamera() const { return shaking_.get(); }

  void OnEnable() override;
  static void Bind(TypeBinder<CameraShake>& b);

 private:
  void StartShake();
  Tween shake_;
  Ref<Transform> shaking_;
};

}  // namespace mech
