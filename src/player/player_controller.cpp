/*
 * Polls the ability keys of one form each frame and starts the matching ability, while a separate
 * component paints the form's meshes. Update does nothing during a cutscene; otherwise it handles
 * grab, chain, roll, the low-health warning and the air raid in that order. Roll and air raid set
 * off their effects at once and leave the later stages to delayed calls, which hold Refs or look
 * objects up again because a scene can change meanwhile. The grab flags shown to callers are
 * changed by the grab code, not here.
 */
#include "player/player_controller.h"

#include "gameplay/gameplay_controller.h"
#include "gameplay/hud_view.h"
#include "menu/cutscene_ui.h"
#include "platform/core/binding_json.h"
#include "platform/input/touch_controls.h"
#include "platform/kits/controllers/third_person_controller.h"
#include "platform/kits/weapons/homing_missile.h"
#include "platform/kits/weapons/projectile_damage.h"
#include "platform/kits/weapons/weapon_launcher.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/tween/tween.h"

namespace mech {

void PlayerController::Bind(TypeBinder<PlayerController>& b) {
  b.Field("playerIndex", &PlayerController::playerIndex)
      .Field("playerType", &PlayerController::playerType)
      .Field("isRoll", &PlayerController::isRoll)
      .Field("isAirRaid", &PlayerController::isAirRaid)
      .Field("isGrabber", &PlayerController::isGrabber)
      .Field("isChainGrab", &PlayerController::isChainGrab)
      .Op("SetControls", &PlayerController::SetControls)
      .Op("Grab", &PlayerController::Grab)
      .Op("ChainGrab", &PlayerController::ChainGrab)
      .Op("SetChainUI", &PlayerController::SetChainUI)
      .Op("GetTransformationDuration", &PlayerController::GetTransformationDuration);
  b.ReadOnly("lowHealthWarned", [](PlayerController& p) { return p.lowHealthWarned(); });
  b.ReadOnly("grabbableObject", [](PlayerController& p) { return Ref<GameObject>(p.grabbedCandidate()); });
  b.ReadOnly("isPowerPunching", [](PlayerController& p) { return p.powerPunching(); });
  b.ReadOnly("isChainGrabing", [](PlayerController& p) { return p.chainGrabbing(); });
}

void PlayerController::SetControls() {
  if (GrabEnemyButton) GrabEnemyButton->SetActive(isChainGrab);
  if (GrabButton) GrabButton->SetActive(isGrabber);
  if (rollButton) rollButton->SetActive(isRoll);
}

// The last matching row wins: rows of 1.0 and then 1.5 seconds for the same target give 1.5. A
// target without a row gives 0.
float PlayerController::GetTransformationDuration(PlayerType target) const {
  float d = 0.0f;
  for (const auto& g : transformationGroups)
    if (g.playerType == target) d = g.duration;
  return d;
}

void PlayerController::ResetWeaponSystem(GameObject* enemy) {
  if (enemy) enemy->SetTag(GameObject::kUntagged);
  for (auto& w : Weapons)
    if (w) w->Unlock();
  // The search covers the whole engine, so missiles that this form did not fire are activated too.
  for (HomingMissile* m : gameObject().engine().FindObjectsOfType<HomingMissile>())
    if (auto* damage = m->GetComponent<ProjectileDamage>()) damage->Activate();
}

void PlayerController::Update() {
  if (CutsceneUI* cut = CutsceneUI::Instance(); cut && cut->isCutscene) return;
  if (GrabButton && isGrabber && TouchControls::GetKeyDown("O")) Grab();
  if (GrabEnemyButton) ChainGrabControl();
  if (isRoll && TouchControls::GetKeyDown("Q")) Roll();
  GameplayController* gc = GameplayController::Instance();
  // The flag is a latch that nothing in this class lowers, so the warning comes once per
  // component. Health must be below 200; exactly 200 does not trigger it. The latch closes even
  // when there is no voice clip to play.
  if (playerType == PlayerType::Robot && !stop_) {
    auto* tp = GetComponent<ThirdPersonController>();
    if (tp && tp->currentHealth < 200.0f) {
      stop_ = true;
      if (gc && gc->gameplayModel && gc->gameplayModel->VoiceOverSource && gc->gameplayModel->DefendYourselfVoiceOver)
        gc->gameplayModel->VoiceOverSource->PlayOneShot(gc->gameplayModel->DefendYourselfVoiceOver);
      Log::Info("[voice] Defend yourself!");
    }
  }
  // Runs after ChainGrabControl, so its range and target test has the last word on the button,
  // except while a chain grab is under way.
  SetChainUI();
  if (isAirRaid && TouchControls::GetKeyDown("M")) AirRaid();
}

void PlayerController::Roll() {
  if (rollButton) {
    rollButton->SetActive(false);
    // The delayed call gets its own Ref, so it needs nothing from this component and can tell when
    // the button is gone.
    Ref<GameObject> button = rollButton;
    Tween::DelayedCall(2.0f, [button] {
      if (button) button->SetActive(true);
    });
  }
  if (rollOverSound) rollOverSound->Play();
  if (auto* tp = GetComponent<ThirdPersonController>()) tp->Roll();
  if (rollOverParticle) {
    Ref<Transform> self(&transform());
    Prefab effect = rollOverParticle;
    Tween::DelayedCall(
        1.0f,
        [self, effect] {
          if (!self) return;
          // The rotation is given as (-90, 0, 0) radians, not degrees, as the effect was authored.
          Vec3 radiansAsDegrees = glm::degrees(Vec3(-90.0f, 0.0f, 0.0f));
          // Converted, -90 radians are about -5156.6 degrees, the same turn as -116.6, so writing
          // -90 degrees here would tilt the effect differently. The copy removes itself after 5
          // seconds.
          GameObject& copy = self->gameObject().engine().Instantiate(effect, self->position() + Vec3(0, 1, 0),
                                                                     FromEuler(radiansAsDegrees));
          copy.engine().Destroy(&copy, 5.0f);
        },
        true, this);
  }
}

void PlayerController::AirRaid() {
  GameplayController* gc = GameplayController::Instance();
  Ref<GameObject> effect;
  if (AirRaidEffect)
    effect = Ref<GameObject>(
        &gameObject().engine().Instantiate(AirRaidEffect, transform().position(), transform().rotation()));
  if (gc) {
    gc->Part<HudView>().GameplayUI(false, Time::deltaTime());
    if (Camera* cam = gc->GetCurrentCamera(gc->currentPlayerType)) cam->SetEnabled(false);
  }
  Tween::DelayedCall(0.35f, [] {
    Time::SetTimeScale(0.1f);
    // The physics step shrinks with the time scale: 0.002 game seconds at a tenth of the speed is
    // still one step per 0.02 real seconds, so slow motion stays smooth. Both values must be
    // restored together.
    Time::SetFixedDeltaTime(0.1f * 0.02f);
    Tween::DelayedCall(2.0f, [] {
      Time::SetTimeScale(1.0f);
      Time::SetFixedDeltaTime(0.02f);
    });
  });
  // Does not capture the component, so the camera and HUD return even if this form is destroyed
  // during the raid.
  Tween::DelayedCall(5.0f, [effect] {
    if (GameplayController* g = GameplayController::Instance()) {
      if (Camera* cam = g->GetCurrentCamera(g->currentPlayerType)) cam->SetEnabled(true);
      g->Part<HudView>().GameplayUI(true, Time::deltaTime());
    }
    if (effect) effect->engine().Destroy(effect.get());
  });
}

void PlayerMaterialChange::Apply() {
  // Must come before the clamp below, where size() - 1 would wrap round on an empty list. With
  // three skins, index 7 gives skin 2 and index -1 gives skin 0.
  if (Material_.empty()) return;
  size_t skin = static_cast<size_t>(std::max(0, currentTextureIndex));
  if (skin >= Material_.size()) skin = Material_.size() - 1;
  const auto& materials = Material_[skin];
  if (materials.empty()) return;
  for (auto& m : Meshes) {
    if (!m) continue;
    auto* r = m->GetComponent<MeshRenderer>();
    if (!r) continue;
    std::vector<MaterialPtr> list = r->sharedMaterials();
    // The renderer keeps its slot count: four slots and two materials give 0, 1, 0, 1. The earlier
    // check for an empty skin keeps this from dividing by zero.
    for (size_t i = 0; i < list.size(); i++) list[i] = materials[i % materials.size()];
    r->SetSharedMaterials(std::move(list));
  }
}

void PlayerMaterialChange::Bind(TypeBinder<PlayerMaterialChange>& b) {
  b.Op("Apply", &PlayerMaterialChange::Apply);
  b.ReadOnly("skinCount", [](PlayerMaterialChange& p) { return static_cast<int>(p.Material_.size()); });
}

}  // namespace mech
