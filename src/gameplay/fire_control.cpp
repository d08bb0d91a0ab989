/*
 * Turns HUD calls and desktop keys into missile shots, held gun fire, the ground slam and camera
 * shakes. Outside cutscenes, each frame handles the jump key, then the fire buttons, then the held
 * gun, so a press or release of Fire2 counts in the same frame. Both kinds of shot swing the
 * robot's camera aside and start a sequence that brings it back.
 */
#include "gameplay/fire_control.h"

#include "gameplay/camera_rigs.h"
#include "platform/input/touch_controls.h"
#include "platform/kits/weapons/weapon_launcher.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "player/player_controller.h"

namespace mech {
void FireControl::Expose(ConcernBinder<FireControl>& b) {
  b.Field("isBulletFire", &FireControl::isBulletFire)
      .Op("Slam", &FireControl::Slam)
      .Op("ShakeScreen", &FireControl::ShakeScreen);
  // Fire is overloaded, so Op could not deduce which one its address means; the lambdas pick one
  // each, and the bool version gets a name of its own.
  b.OpFn<void, int>("Fire", std::function<void(FireControl&, int)>([](FireControl& f, int i) { f.Fire(i); }));
  b.OpFn<void, bool>("FireSecondary",
                     std::function<void(FireControl&, bool)>([](FireControl& f, bool on) { f.Fire(on); }));
}

void FireControl::SetRobotCamera(const char* state) {
  if (hub().currentPlayerType == PlayerType::Robot) rigs::SetCameraState(model().thirdPersonCamera.get(), state);
}

void FireControl::Update() {
  if (CutsceneRunning()) return;
  HandleJump();
  ReadFireInput();
  HeldSecondaryFire();
}

void FireControl::HandleJump() {
  if (!TouchControls::GetKeyDown("Space")) return;
  GameplayModel& m = model();
  if (m.JumpButton) {
    m.JumpButton->SetActive(false);
    Ref<GameObject> button = m.JumpButton;
    Tween::DelayedCall(
        2.0f,
        [button] {
          if (button) button->SetActive(true);
        },
        true, this);
  }
  Slam();
}

// The jumpEndParticle object goes off and on so that it starts afresh even if an earlier slam left
// it active. Touch controls stay off through the 0.75 delay and the shake.
void FireControl::Slam() {
  PlayerController* pc = hub().currentPlayerController.get();
  if (!pc || !pc->gameObject().activeInHierarchy() || !pc->groundSlamParticle || !pc->jumpEndParticle) return;
  SetActive(pc->TouchControls, false);
  pc->jumpEndParticle->SetActive(false);
  pc->jumpEndParticle->SetActive(true);
  Transform* cam = hub().GetCurrentCameraTransform(hub().currentPlayerType);
  if (!cam) return;
  Tween::ShakeRotation(*cam, 1.0f, 5.0f, 10, 90.0f, true)
      .SetDelay(0.75f)
      .SetOwner(this)
      .OnStart([this] {
        Application::Vibrate();
        if (model().GroundSlamFX) model().GroundSlamFX->Play();
        // The player is looked up again because the form may have changed during the delay. The
        // effect takes the player's x and z but a fixed height of -1.25.
        PlayerController* now = hub().currentPlayerController.get();
        if (!now || !now->groundSlamParticle) return;
        Vec3 p = now->transform().position();
        Vec3 euler = now->transform().eulerAngles();
        euler.y += static_cast<float>(Random::Range(125, 155));
        gameObject().engine().Instantiate(now->groundSlamParticle, {p.x, -1.25f, p.z}, FromEuler(euler));
      })
      .OnComplete([this] {
        if (PlayerController* now = hub().currentPlayerController.get()) SetActive(now->TouchControls, true);
      });
}

void FireControl::Fire(int index) {
  if (CutsceneRunning()) return;
  PlayerController* pc = hub().currentPlayerController.get();
  if (!pc || index < 0 || index >= static_cast<int>(pc->Weapons.size())) return;
  if (pc->missileFireButton)
    if (auto* b = pc->missileFireButton->GetComponent<Button>(); b && !b->interactable) return;  // cooling down
  SetRobotCamera("RobotRight");
  if (auto& w = pc->Weapons[static_cast<size_t>(index)]) w->Fire();
  StartSequence(MissileButtonManager());
}

void FireControl::Fire(bool isFire) { isBulletFire = isFire; }

// The cool-down: Fire(int) refuses while the button is not interactable. The fill reaches 1 after
// 0.75 s of frame time, so a 0.075 s frame adds 0.1. The references are taken once, so the button
// that was locked is the one unlocked, even after a change of form.
Sequence FireControl::MissileButtonManager() {
  PlayerController* pc = hub().currentPlayerController.get();
  Ref<GameObject> buttonObject = pc ? pc->missileFireButton : Ref<GameObject>();
  Ref<Button> button(buttonObject ? buttonObject->GetComponent<Button>() : nullptr);
  Ref<Image> image(buttonObject ? buttonObject->GetComponent<Image>() : nullptr);
  float fill = 0.0f;
  if (button) button->interactable = false;
  while (fill < 1.0f) {
    fill += Time::deltaTime() / 0.75f;
    if (image) image->SetFillAmount(fill);
    co_await NextFrame{};
  }
  SetRobotCamera("RobotInitial");
  if (button) button->interactable = true;
}

void FireControl::HeldSecondaryFire() {
  PlayerController* pc = hub().currentPlayerController.get();
  // The size check guards Weapons[1] below.
  if (!isBulletFire || !pc || !pc->gameObject().activeInHierarchy() || pc->Weapons.size() <= 1) return;
  // Restarting the sequence on each firing frame renews its wait, so the camera returns 1.5 real
  // seconds after the last one.
  if (cameraSwitchRoutine_) {
    StopSequence(cameraSwitchRoutine_);
    cameraSwitchRoutine_ = {};
  }
  cameraSwitchRoutine_ = StartSequence(Firing());
  if (auto& w = pc->Weapons[1]) w->Fire();
}

Sequence FireControl::Firing() {
  SetRobotCamera("RobotRight");
  co_await WaitRealSeconds{1.5f};
  SetRobotCamera("RobotInitial");
  // Clears the handle so that the next shot does not stop a sequence that has already ended.
  cameraSwitchRoutine_ = {};
}

// On a desktop the mouse and keyboard stand in for the HUD's fire buttons: a click of Fire1 is a
// press of the missile button, holding Fire2 holds the gun. The jet reads its own.
void FireControl::ReadFireInput() {
  const GameplayController& g = hub();
  if (!g.phase.started() || g.phase.ended() || g.currentPlayerType == PlayerType::Flying) return;
  if (TouchControls::GetButtonDown("Fire1")) Fire(0);
  if (TouchControls::GetButtonDown("Fire2")) Fire(true);
  if (TouchControls::GetButtonUp("Fire2")) Fire(false);
}

void FireControl::ShakeScreen() {
  GameplayController& g = hub();
  if (Transform* cam = g.GetCurrentCameraTransform(g.currentPlayerType))
    Tween::ShakeRotation(*cam, 0.125f, 1.0f, 10, 90.0f, true);
}

}  // namespace mech
