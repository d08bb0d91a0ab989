/*
 * Runs a change of form from button or key to the return of control. A press passes through MakeMe
 * to ChangePlayer, which places the spawn marker, and on to TweenTransformation, which plays the
 * change object and schedules everything else as tweens and delayed calls. In normal play a
 * temporary camera flies to the new form's view and HandOver gives control back; after a win it
 * orbits in slow motion instead. isTransforming blocks a second change meanwhile, and changeId_
 * lets a late hand-over recognise that a newer change has begun.
 */
#include "gameplay/form_transformation.h"

#include "gameplay/fire_control.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/hud_view.h"
#include "gameplay/mode_level.h"
#include "gameplay/player_forms.h"
#include "menu/cutscene_ui.h"
#include "platform/audio/audio_listener.h"
#include "platform/input/touch_controls.h"
#include "platform/kits/cameras/third_person_camera.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "player/player_controller.h"
#include "world/spawn_controller.h"

namespace mech {
namespace {

void SetListener(Camera* cam, bool on) {
  if (!cam) return;
  if (auto* l = cam->gameObject().GetComponent<AudioListener>()) l->SetEnabled(on);
}

struct Pose {
  Vec3 position;
  Quat rotation;
  float fov;
};

// Moves `cam` from where it stands to `target` over `duration` game seconds (after `delay`),
// swinging round `around` rather than cutting through the change, and following the target if it
// moves meanwhile: the new form's chase camera keeps framing a form that may still be settling.
Tween Fly(Camera& cam, Ref<Camera> target, Vec3 around, float duration, float delay, bool takeFov,
          const Object* owner) {
  Ref<Camera> self(&cam);
  // The start pose is not known when the tween is built, since a delayed leg begins wherever the
  // earlier one left the camera. OnStart fills this shared pose and the update lambda reads it.
  auto from = std::make_shared<Pose>();
  return Tween::Value(0.0f, 1.0f, duration,
                      [self, target, from, takeFov, around](float e) {
                        if (!self || !target) return;
                        Transform& t = self->transform();
                        const Transform& to = target->transform();
                        // Direction and distance from the centre are blended separately, which
                        // keeps the camera from cutting through the middle. From (4,0,0) to
                        // (0,0,2) about the origin, halfway is 45 degrees round at distance 3,
                        // while the straight line would pass at about 2.24.
                        Vec3 a = from->position - around, b = to.position() - around;
                        float ra = glm::length(a), rb = glm::length(b);
                        Vec3 position = glm::mix(from->position, to.position(), e);
                        // A camera practically on the centre has no usable direction, and
                        // normalising it would divide by almost zero, so the straight blend
                        // stands.
                        if (ra > 1e-3f && rb > 1e-3f) {
                          Quat swing = glm::slerp(Quat(1, 0, 0, 0), glm::rotation(a / ra, b / rb), e);
                          position = around + swing * (a / ra) * (ra + (rb - ra) * e);
                        }
                        t.SetPosition(position);
                        t.SetRotation(glm::slerp(from->rotation, to.rotation(), e));
                        if (takeFov) self->fieldOfView = from->fov + (target->fieldOfView - from->fov) * e;
                      })
      .SetDelay(delay)
      .SetOwner(owner)
      .OnStart([self, from] {
        if (!self) return;
        *from = Pose{self->transform().position(), self->transform().rotation(), self->fieldOfView};
      });
}

}  // namespace

void FormTransformation::Expose(ConcernBinder<FormTransformation>& b) {
  b.Field("isTransforming", &FormTransformation::isTransforming)
      .Op("MakeMeARobot", &FormTransformation::MakeMeARobot)
      .Op("MakeMeACar", &FormTransformation::MakeMeACar)
      .Op("MakeMeAJet", &FormTransformation::MakeMeAJet)
      .Op("MakeMeAnAnimal", &FormTransformation::MakeMeAnAnimal)
      .Op("TransformationFade", &FormTransformation::TransformationFade)
      .Op("TweenTransformation", &FormTransformation::TweenTransformation)
      .OpFn<Vec3, PlayerType>("GetOffset", std::function<Vec3(FormTransformation&, PlayerType)>(
                                               [](FormTransformation& f, PlayerType t) { return f.GetOffset(t); }))
      .OpFn<bool, PlayerType>("IsConversionAvailable",
                              std::function<bool(FormTransformation&, PlayerType)>(
                                  [](FormTransformation& f, PlayerType t) { return f.IsConversionAvailable(t); }))
      .Op("SetConversionUI", &FormTransformation::SetConversionUI)
      .Op("SetCameraConfigurations", &FormTransformation::SetCameraConfigurations)
      .Field("transformationCamera", &FormTransformation::transformationCamera);
}

namespace {
// The first group with a matching type wins. The result points into the controller's own list, so
// it must not outlive that list; null means no controller or no such group.
const PlayerGroup* FindGroup(const PlayerController* pc, PlayerType to) {
  if (!pc) return nullptr;
  for (const PlayerGroup& g : pc->transformationGroups)
    if (g.playerType == to) return &g;
  return nullptr;
}
}  // namespace

// Reads the groups from the controller on the `from` form itself, whereas CurrentGroup asks the
// hub's current controller.
const PlayerGroup* FormTransformation::GroupOf(PlayerType from, PlayerType to) const {
  GameObject* form = Part<PlayerForms>().GetPlayer(from);
  return FindGroup(form ? form->GetComponent<PlayerController>() : nullptr, to);
}

const PlayerGroup* FormTransformation::CurrentGroup(PlayerType to) const {
  return FindGroup(hub().currentPlayerController.get(), to);
}

// ---------------------------------------------------------------- the buttons

void FormTransformation::MakeMeARobot() { MakeMe(PlayerType::Robot, 2.85f); }
void FormTransformation::MakeMeACar() { MakeMe(PlayerType::Car, 2.0f); }
void FormTransformation::MakeMeAnAnimal() { MakeMe(PlayerType::Animal, 3.1f); }
void FormTransformation::MakeMeAJet() { MakeMe(PlayerType::Flying, 2.5f); }

void FormTransformation::MakeMe(PlayerType target, float overlayDelay) {
  // The HUD hides its buttons while a change runs; a press that still arrives (a script's click,
  // a message) would start a second flight over the first. The level-won turn is let through: it
  // takes over from a change the deciding kill cut short.
  if (isTransforming && !hub().phase.finished()) {
    Log::Info(std::string("Transformation to ") + EnumName(target) + " ignored: a transformation is under way.");
    return;
  }
  ChangePlayer(target);
  TransformationFade(overlayDelay);
  SetSpawnFlags(target);
}

// Any form but the jet turns both spawn kinds off. The jet turns them on only in endless levels,
// and elsewhere leaves the flags as they are.
void FormTransformation::SetSpawnFlags(PlayerType target) {
  GameplayController* gc = &hub();
  LevelModel* level = gc->currentLevelController ? gc->currentLevelController->levelModel.get() : nullptr;
  if (!level) return;
  if (target != PlayerType::Flying) {
    level->isBuildingEnemySpawning = false;
    level->isFlyingEnemySpawning = false;
    return;
  }
  if (!level->isEndless) return;
  level->isBuildingEnemySpawning = true;
  level->isFlyingEnemySpawning = true;
  Log::Info("MakeMeAJet()MakeMeAJet()MakeMeAJet()");
  // Called after both flags are set, so the spawner finds them already on.
  if (SpawnController* sc = SpawnController::Instance()) sc->SpawnEnemies();
}

void FormTransformation::TransformationFade(float duration) {
  GameplayController* gc = &hub();
  if (!gc->gameplayModel) return;
  // The lambdas hold their own reference to the overlay, so they need not go back through the
  // model when they run. For the car, with a delay of 2.0, it shows at 2.0 s and hides at 2.4 s.
  Ref<GameObject> overlay = gc->gameplayModel->UITransformationFade;
  Tween::DelayedCall(
      duration, [overlay] { SetActive(overlay, true); }, true, this);
  Tween::DelayedCall(
      duration + 0.4f, [overlay] { SetActive(overlay, false); }, true, this);
}

// On a desktop keys 1-4 (the d-pad on a controller) press the form buttons, when they could be
// pressed: shown, interactable and on a HUD that takes input.
void FormTransformation::ReadKeys() {
  GameplayController* gc = &hub();
  if (!gc->gameplayModel || !gc->phase.started() || isTransforming || gc->phase.finished() || gc->phase.ended() ||
      gc->phase.playerDown())
    return;
  GameplayModel& m = *gc->gameplayModel;
  if (m.gameplayUI && !m.gameplayUI->interactable) return;
  // Pairs each key with its button and operation. The button is held by reference to the model's
  // field, so the table is good only within this call.
  struct Key {
    const char* name;
    Ref<Button>& button;
    void (FormTransformation::*op)();
  } keys[] = {{"1", m.ConvertToRobotButton, &FormTransformation::MakeMeARobot},
              {"2", m.ConvertToCarButton, &FormTransformation::MakeMeACar},
              {"3", m.ConvertToFlyButton, &FormTransformation::MakeMeAJet},
              {"4", m.ConvertToAnimalButton, &FormTransformation::MakeMeAnAnimal}};
  // At most one key counts per frame, the first in table order. With 1 and 3 pressed together only
  // 1 is considered, and 3 is dropped even if the robot button cannot be pressed.
  for (Key& k : keys) {
    if (!TouchControls::GetKeyDown(k.name)) continue;
    if (k.button && k.button->gameObject().activeInHierarchy() && k.button->interactable) (this->*k.op)();
    return;
  }
}

void FormTransformation::Update() {
  if (CutsceneRunning()) return;
  ReadKeys();
}

void FormTransformation::LateUpdate() {
  // orbitPivot is set only by the level-won branch of TweenTransformation, so before that an
  // ordinary flight keeps its camera here.
  if (!orbitPivot || !transformationCamera || !transformationCamera->activeSelf() || !hasModel()) return;
  for (const auto& dancer : model().DancingRobots)
    if (dancer && dancer->activeInHierarchy()) {
      transformationCamera->SetActive(false);
      return;
    }
}

// ---------------------------------------------------------------- the change

void FormTransformation::ChangePlayer(PlayerType newPlayerType) {
  GameplayController* gc = &hub();
  Part<HudView>().GameplayUI(false, Time::deltaTime());
  Part<PlayerForms>().UpdatePlayerTransform();
  if (gc->currentPlayerController && gc->currentLevelController) {
    Transform& t = gc->currentPlayerController->transform();
    // The offset comes from the old form's group, so it has to be read before TweenTransformation
    // spawns the new form. A player at (10,0,5) with an offset of (0,3,0) puts the marker at
    // (10,3,5).
    gc->currentLevelController->SetSpawnTransform(t.position() + GetOffset(newPlayerType), t.eulerAngles());
  }
  // The type changes only on success. Until then the hub still names the old form, and a refused
  // change leaves it that way.
  if (TweenTransformation(gc->currentPlayerType, newPlayerType)) gc->currentPlayerType = newPlayerType;
}

Vec3 FormTransformation::GetOffset(PlayerType type) const {
  const PlayerGroup* g = CurrentGroup(type);
  return g ? g->OffSet : Vec3(0.0f);
}

bool FormTransformation::IsConversionAvailable(PlayerType type) const { return CurrentGroup(type) != nullptr; }

void FormTransformation::SetConversionUI() {
  GameplayController* gc = &hub();
  if (!gc->gameplayModel) return;
  GameplayModel& m = *gc->gameplayModel;
  SetConversionButton(m.ConvertToCarButton.get(), IsConversionAvailable(PlayerType::Car));
  SetConversionButton(m.ConvertToRobotButton.get(), IsConversionAvailable(PlayerType::Robot));
  SetConversionButton(m.ConvertToFlyButton.get(), IsConversionAvailable(PlayerType::Flying));
  SetConversionButton(m.ConvertToAnimalButton.get(), IsConversionAvailable(PlayerType::Animal));
}

void FormTransformation::SetConversionButton(Button* button, bool isAvailable) {
  if (!button) return;
  GameplayController* gc = &hub();
  LevelModel* level = gc->currentLevelController ? gc->currentLevelController->levelModel.get() : nullptr;
  // Checkpoint levels hide the form buttons altogether; without a level they are shown.
  button->gameObject().SetActive(!level || level->targetType != TargetType::Checkpoint);
  button->interactable = isAvailable;
  Transform& t = button->transform();
  // SetConversionUI runs at both the start and the end of a change, so the earlier pulse is killed
  // first or two tweens would drive one scale. An available button swings between 0.8 and 1.0,
  // half a second each way; an unavailable one rests at 0.8.
  Tween::Kill(&t);
  t.SetLocalScale(Vec3(0.8f));
  if (isAvailable) Tween::Scale(t, 1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo);
}

void FormTransformation::SetCameraConfigurations(PlayerType type) {
  if (type != PlayerType::Robot && type != PlayerType::Animal) return;
  GameplayController* gc = &hub();
  GameObject* rig = gc->gameplayModel ? gc->gameplayModel->thirdPersonCamera.get() : nullptr;
  if (auto* tp = rig ? rig->GetComponentInChildren<ThirdPersonCamera>(true) : nullptr) tp->ReInitialize();
}

// Undoes the beginning of a change, from a point before or after the form was hidden, which is why
// it is activated again here.
void FormTransformation::KeepCurrentForm(PlayerType currentType) {
  GameplayController* gc = &hub();
  if (GameObject* form = Part<PlayerForms>().GetPlayer(currentType)) form->SetActive(true);
  if (gc->phase.finished()) return;  // the level-won sequence owns the cameras and the HUD from here
  if (Camera* cam = gc->GetCurrentCamera(currentType)) cam->SetEnabled(true);
  SetConversionUI();
  Part<HudView>().GameplayUI(true, Time::deltaTime());
  isTransforming = false;
}

// The flag is raised before the checks, so every refusal after that has to lower it again, except
// once the level is won. The forms, the group and the old camera are all checked before the change
// object or the flight camera is touched.
bool FormTransformation::TweenTransformation(PlayerType currentType, PlayerType nextType) {
  GameplayController* gc = &hub();
  if (!gc->gameplayModel) return false;
  isTransforming = true;
  GameObject* current = Part<PlayerForms>().GetPlayer(currentType);
  GameObject* next = Part<PlayerForms>().GetPlayer(nextType);
  if (!current || !next) {
    Log::Error(std::string("Transformation from ") + EnumName(currentType) + " to " + EnumName(nextType) +
               ": the robot has no such form.");
    // With no current form there is nothing to keep on screen, so only the HUD and the flag are
    // restored.
    if (current)
      KeepCurrentForm(currentType);
    else if (!gc->phase.finished())
      isTransforming = false, Part<HudView>().GameplayUI(true, Time::deltaTime());
    return false;
  }
  SetConversionUI();
  SetCameraConfigurations(nextType);
  Tween::DelayedCall(
      2.0f, [this] { Part<FireControl>().Slam(); }, true, this);

  const PlayerGroup* group = GroupOf(currentType, nextType);
  Transform& from = current->transform();
  current->SetActive(false);
  Camera* finalTargetCam = gc->GetCurrentCamera(nextType);
  Camera* currentCamera = gc->GetCurrentCamera(currentType);
  if (!group || !group->playerObject || !currentCamera) {
    Log::Error(std::string("Transformation from ") + EnumName(currentType) + " to " + EnumName(nextType) + " not set.");
    KeepCurrentForm(currentType);
    return false;
  }
  const float duration = group->duration;

  GameObject& change = *group->playerObject;
  // A change that was cut short may have left a different object showing.
  if (changeObject_ && changeObject_.get() != &change) changeObject_->SetActive(false);
  changeObject_ = Ref<GameObject>(&change);
  change.transform().SetPosition(from.position());
  // Only the heading is carried over, so a banking or pitched form does not tilt the change
  // object.
  change.transform().SetEulerAngles({0.0f, from.eulerAngles().y, 0.0f});
  // Switching off and on makes the object activate anew even when it is still showing from an
  // earlier change.
  change.SetActive(false);
  change.SetActive(true);
  // Half the offset puts the centre midway between the old and new places, raised by 1.2. From the
  // origin with an offset of (0,4,0) it lies at (0,3.2,0).
  flightCentre_ = change.transform().position() + Vec3(0.0f, 1.2f, 0.0f) + group->OffSet * 0.5f;
  Camera* targetCam = change.GetComponentInChildren<Camera>(true);
  if (targetCam)
    targetCam->SetEnabled(false);
  else
    Log::Error(std::string("Transformation from ") + EnumName(currentType) + " to " + EnumName(nextType) +
               " has no camera: the change is shown from the form's camera.");

  Engine& engine = gameObject().engine();
  // A change cut short (the level won while it ran) leaves its camera behind: this one replaces it,
  // and its pending hand-over knows it is stale.
  const int id = ++changeId_;
  if (transformationCamera) {
    transformationCamera->SetActive(false);
    engine.Destroy(transformationCamera.get());
  }
  GameObject& temp = engine.CreateObject("TransformationCamera");
  // The flight camera takes the old camera's place, rotation and field of view, so switching to it
  // shows no jump.
  temp.transform().SetPosition(currentCamera->transform().position());
  temp.transform().SetRotation(currentCamera->transform().rotation());
  Camera& cam = temp.AddComponent<Camera>();
  cam.farClipPlane = gc->farClipPlane;
  cam.cullingMask = gc->gameplayModel->TransformationCameraLayers;
  cam.fieldOfView = currentCamera->fieldOfView;
  transformationCamera = Ref<GameObject>(&temp);

  Ref<Camera> targetCamera(targetCam), finalTarget(finalTargetCam);
  if (!gc->phase.finished()) {
    currentCamera->SetEnabled(false);
    // The whole flight is laid out now, from the start of the change, so that no leg starts a
    // frame late behind the one before it: out to the change's camera over 0.3 of the change,
    // hold, on to the new form's camera over the last 0.3, and control back 0.05 s after.
    if (targetCamera) {
      // For a duration of 3 at normal speed, the first leg runs from 0 to 0.9 s, the hold to 2.1
      // s, the second leg to 3.0 s, and HandOver comes at 3.05 s. Only the second leg takes over
      // the field of view.
      Fly(cam, targetCamera, flightCentre_, 0.3f * duration, 0.0f, false, this);
      if (finalTarget) Fly(cam, finalTarget, flightCentre_, 0.3f * duration, 0.7f * duration, true, this);
    }
    // Without a camera of its own, the change plays in front of the old view, then cuts to the new.
    Tween::DelayedCall(
        duration + 0.05f,
        [this, id, targetCamera, finalTarget, currentType] { HandOver(id, targetCamera, finalTarget, currentType); },
        true, this);
  } else {
    // After a win the camera is parented to a pivot where the player stands, so one full turn of
    // the pivot carries it once round the scene.
    GameObject& pivot = engine.CreateObject("TransformationPivot");
    pivot.transform().SetPosition(from.position());
    orbitPivot = Ref<GameObject>(&pivot);
    temp.transform().SetParent(&pivot.transform(), true);
    // The physics step shrinks with the time scale: 0.006 game seconds at 0.3 speed is still one
    // step every 0.02 real seconds. The two values belong together and are put back together when
    // the orbit completes.
    Time::SetTimeScale(0.3f);
    Time::SetFixedDeltaTime(0.3f * 0.02f);
    Ref<GameObject> pivotRef(&pivot), tempRef(&temp);
    Tween::Value(0.0f, 360.0f, duration,
                 [pivotRef](float yaw) {
                   if (pivotRef) pivotRef->transform().SetEulerAngles({0.0f, yaw, 0.0f});
                 })
        .SetOwner(this)
        .OnComplete([tempRef] {
          Time::SetTimeScale(1.0f);
          Time::SetFixedDeltaTime(0.02f);
          SetActive(tempRef, false);
        });
    Ref<Camera> camRef(&cam);
    Tween::Value(cam.fieldOfView, 100.0f, duration, [camRef](float fov) {
      if (camRef) camRef->fieldOfView = fov;
    }).SetOwner(this);
  }

  // The new form stands ready from the start, but shows only once the change has built it.
  std::vector<Ref<MeshRenderer>> hidden;
  if (!gc->phase.finished()) {
    // The new form is spawned at once, but its touch controls and camera stay off until HandOver.
    Part<PlayerForms>().SpawnPlayer(nextType);
    if (PlayerController* now = gc->currentPlayerController.get()) SetActive(now->TouchControls, false);
    if (finalTarget) finalTarget->SetEnabled(false);
    // Only renderers that are enabled now are recorded, so any that were already off stay off when
    // the form is revealed.
    for (MeshRenderer* r : next->GetComponentsInChildren<MeshRenderer>())
      if (r->enabled()) r->SetEnabled(false), hidden.emplace_back(r);
  }
  Ref<GameObject> changeRef(&change);
  // Swaps the change object for the new form in a single step, 0.05 s before HandOver runs.
  Tween::DelayedCall(
      duration,
      [changeRef, hidden] {
        SetActive(changeRef, false);
        for (const auto& r : hidden)
          if (r) r->SetEnabled(true);
      },
      true, this);
  return true;
}

void FormTransformation::HandOver(int id, Ref<Camera> targetCamera, Ref<Camera> finalTarget, PlayerType oldType) {
  // If change 4 is overtaken by change 5, the call due for 4 stops here; otherwise it would
  // destroy the camera that 5 is using.
  if (id != changeId_) return;
  GameplayController* gc = &hub();
  if (transformationCamera) {
    transformationCamera->SetActive(false);
    gameObject().engine().Destroy(transformationCamera.get());
    transformationCamera.reset();
  }
  // Decided while the change ran: the level's end owns the cameras and the HUD now.
  if (gc->phase.finished() || gc->phase.ended()) return;
  if (targetCamera) targetCamera->SetEnabled(true);
  if (finalTarget) finalTarget->SetEnabled(true);
  PlayerController* now = gc->currentPlayerController.get();
  // From here on physics may move the new form.
  if (now)
    if (auto* rb = now->GetComponent<Rigidbody>()) rb->SetIsKinematic(false);
  SetConversionUI();
  Part<HudView>().GameplayUI(true, Time::deltaTime());
  isTransforming = false;
  // The old type is passed in because the hub already names the new one. Off comes before on, so
  // if both forms use the same camera its listener ends up enabled.
  SetListener(gc->GetCurrentCamera(oldType), false);
  SetListener(finalTarget.get(), true);
  if (now) SetActive(now->TouchControls, true);
}

}  // namespace mech
