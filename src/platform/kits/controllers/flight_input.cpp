/*
 * Reads the kit's axes, keys and buttons each frame and passes them to the FlightController on the
 * same object; without one, or while the block hook returns true, it does nothing.
 */
#include "platform/kits/controllers/flight_input.h"

#include "platform/core/binding_json.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/kits/cameras/flight_camera.h"
#include "platform/kits/controllers/flight_controller.h"
#include "platform/kits/controllers/kit_input.h"

namespace mech {

void FlightInput::Awake() { flight_ = gameObject().GetComponent<FlightController>(); }

void FlightInput::Update() {
  FlightController* f = flight_.get();
  if (!f || (inputBlockHook && inputBlockHook())) return;
  float h = kits::Axis(horizontalAxis);
  float v = kits::Axis(verticalAxis);
  // Stick back climbs, as on a real stick: up on the keys or the stick is nose up.
  f->AxisControl(Vec2(h, -v));
  // Horizontal thus turns the jet twice over: directly through yaw, and through the bank.
  f->yaw += h * Time::deltaTime() * f->yawSpeed;
  // Repeated while held, because a boost request soon expires; switching weapon or view reacts to
  // the press alone.
  if (kits::Key(boostKey)) f->SpeedUp();
  if (kits::Button(fireButton)) f->LaunchWeapon();
  if (kits::ButtonDown(switchButton)) f->SwitchWeapon();
  if (kits::KeyDown(viewKey))
    if (FlightCamera* cam = FlightCamera::Instance()) cam->SwitchView();
}

void FlightInput::Bind(TypeBinder<FlightInput>& b) {
  b.Field("horizontalAxis", &FlightInput::horizontalAxis).Field("verticalAxis", &FlightInput::verticalAxis);
}

}  // namespace mech
