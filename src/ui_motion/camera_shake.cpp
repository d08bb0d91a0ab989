/*
 * Shakes a camera's rotation through a tween, on enable or on request. Shake either starts at once
 * or queues StartShake, which settles the running shake, picks the camera and keeps the new tween
 * for the next start to settle.
 */
#include "ui_motion/camera_shake.h"

#include "gameplay/gameplay_controller.h"
#include "platform/core/binding_json.h"
#include "platform/render/camera.h"

namespace mech {

void CameraShake::Bind(TypeBinder<CameraShake>& b) {
  b.Field("cameraTransform", &CameraShake::cameraTransform)
      .Field("delay", &CameraShake::delay)
      .Field("shakeDuration", &CameraShake::shakeDuration)
      .Field("strength", &CameraShake::strength)
      .Field("vibrato", &CameraShake::vibrato)
      .Field("randomness", &CameraShake::randomness)
      .Field("fadeOut", &CameraShake::fadeOut)
      .Field("shakeOnEnable", &CameraShake::shakeOnEnable)
      .Op("Shake", &CameraShake::Shake);
}

void CameraShake::OnEnable() {
  if (shakeOnEnable) Shake();
}

// The gameplay controller's camera comes first, then the assigned one, then the main camera. A
// controller that has no camera for the current form falls through to the other two, and the
// result is null when none exists.
Transform* CameraShake::CameraToShake() const {
  if (GameplayController* gc = GameplayController::Instance())
    if (Transform* formCamera = gc->GetCurrentCameraTransform(gc->currentPlayerType)) return formCamera;
  if (cameraTransform) return cameraTransform.get();
  Camera* main = Camera::main();
  return main ? &main->transform() : nullptr;
}

void CameraShake::Shake() {
  if (delay <= 0.0f) {
    StartShake();
    return;
  }
  Tween::DelayedCall(
      delay, [this] { StartShake(); }, /*ignoreTimeScale=*/false, this);
}

void CameraShake::StartShake() {
  // Settling the previous shake first puts its camera back on its rest rotation, so the rest
  // rotation read below is never a shaken one.
  if (shake_.IsActive()) shake_.Complete();
  Transform* camera = CameraToShake();
  // Stored before the null check, so shakingCamera() reports none when no camera was found.
  shaking_ = Ref<Transform>(camera);
  if (!camera) return;
  shake_ = Tween::ShakeRotation(*camera, shakeDuration, strength, vibrato, randomness, fadeOut).SetOwner(this);
}

}  // namespace mech
