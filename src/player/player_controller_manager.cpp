/*
 * Reads the player's controls each frame and passes them to the flight controller found on the
 * same object. Update stops early during a cutscene, without a controller or while Active is off;
 * otherwise weapons and view come first, then steering, then boost. Boost combines one-time
 * effects on pressing and releasing the key with a speed command repeated while it is held.
 */
#include "player/player_controller_manager.h"

#include "gameplay/gameplay_controller.h"
#include "menu/cutscene_ui.h"
#include "platform/core/binding_json.h"
#include "platform/input/touch_controls.h"
#include "platform/kits/cameras/flight_camera.h"
#include "platform/kits/controllers/flight_controller.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"
#include "player/player_controller.h"

namespace mech {

void PlayerControllerManager::Bind(TypeBinder<PlayerControllerManager>& b) {
  b.Field("Active", &PlayerControllerManager::Active).Field("SimpleControl", &PlayerControllerManager::SimpleControl);
}

void PlayerControllerManager::Awake() {
  flight_ = Ref<FlightController>(GetComponent<FlightController>());
  jetSource_ = Ref<AudioSource>(GetComponent<AudioSource>());
}

void PlayerControllerManager::TweenFieldOfView(float end) {
  // The camera is looked up for each tween, and without a gameplay controller or jet camera
  // nothing happens.
  GameplayController* gc = GameplayController::Instance();
  Camera* cam = gc ? gc->GetCurrentCamera(PlayerType::Flying) : nullptr;
  if (!cam) return;
  Tween::To(
      *cam, [cam] { return cam->fieldOfView; }, [cam](float v) { cam->fieldOfView = v; }, end, 0.5f);
}

void PlayerControllerManager::Update() {
  if (CutsceneUI* cut = CutsceneUI::Instance(); cut && cut->isCutscene) return;
  FlightController* flight = flight_.get();
  if (!flight || !Active) return;
  // Weapons and view.
  if (TouchControls::GetButton("Fire1")) flight->LaunchWeapon();
  if (TouchControls::GetButtonDown("Fire2")) flight->SwitchWeapon();
  if (TouchControls::GetKeyDown("C"))
    if (FlightCamera* cam = FlightCamera::Instance()) cam->SwitchView();
  // Steering and boost.
  flight->simpleControl = SimpleControl;
  float h = TouchControls::GetAxis("Horizontal");
  float v = TouchControls::GetAxis("Vertical");
  // The vertical axis changes sign on the way: an input of 1 arrives as -1.
  flight->AxisControl({h, -v});
  // Scaling by frame time makes the turn independent of frame rate: full input at a yawSpeed of 40
  // adds 0.8 in a frame of 0.02 seconds.
  flight->yaw += h * Time::deltaTime() * flight->yawSpeed;
  // Asked twice a frame on purpose: the launcher's fire rate decides what leaves, and a second
  // switch makes one press of two weapons come back to the first.
  if (TouchControls::GetButton("Fire1")) flight->LaunchWeapon();
  if (TouchControls::GetButtonDown("Fire2")) flight->SwitchWeapon();
  if (TouchControls::GetKeyDown("LeftShift")) {
    GameplayController* gc = GameplayController::Instance();
    if (gc && gc->currentPlayerController && gc->currentPlayerController->BoostInitSource)
      gc->currentPlayerController->BoostInitSource->Play();
    TweenFieldOfView(80.0f);
  }
  if (TouchControls::GetKeyUp("LeftShift")) TweenFieldOfView(60.0f);
  if (TouchControls::GetKey("LeftShift")) {
    if (jetSource_) jetSource_->pitch = 2.0f;
    flight->SpeedUp();
  } else if (jetSource_) {
    // Set on every frame without the key, so the engine sound falls back to normal pitch without
    // needing the release event.
    jetSource_->pitch = 1.0f;
  }
}

}  // namespace mech
