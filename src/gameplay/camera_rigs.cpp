/*
 * Passes a target or a named state to the camera components found on a rig, and ignores a null
 * rig.
 */
#include "gameplay/camera_rigs.h"

#include "platform/core/runtime.h"
#include "platform/kits/cameras/car_camera_rig.h"
#include "platform/kits/cameras/flight_camera.h"
#include "platform/kits/cameras/third_person_camera.h"

namespace mech::rigs {

void SetTarget(GameObject* rig, Transform* target) {
  if (!rig) return;
  // Three separate tests, not an else chain: a rig with several kinds of camera passes the target
  // to each kind.
  if (auto* tp = rig->GetComponentInChildren<ThirdPersonCamera>(true)) tp->SetTarget(target);
  if (auto* car = rig->GetComponentInChildren<CarCameraRig>(true)) car->SetTarget(target);
  if (auto* jet = rig->GetComponentInChildren<FlightCamera>(true)) jet->SetTarget(target);
}

void SetCameraState(GameObject* rig, const std::string& state) {
  if (!rig) return;
  if (auto* tp = rig->GetComponentInChildren<ThirdPersonCamera>(true)) tp->SetCameraState(state);
}

}  // namespace mech::rigs
