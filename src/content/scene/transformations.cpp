#include "content/scene/transformations.h"

#include <algorithm>

#include "content/layers.h"
#include "content/models/form_morph.h"
#include "content/models/models.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_library.h"
#include "platform/core/runtime.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "player/player_controller.h"

namespace mech::content {
namespace {

constexpr PlayerType kForms[] = {PlayerType::Robot, PlayerType::Car, PlayerType::Flying, PlayerType::Animal};

// How long each change takes, by the form it ends in: the jet and the bull have the most to
// rebuild.
float DurationInto(PlayerType to) {
  switch (to) {
    case PlayerType::Robot:
      return 3.0f;
    case PlayerType::Car:
      return 2.6f;
    case PlayerType::Flying:
      return 3.0f;
    case PlayerType::Animal:
      return 3.2f;
  }
  return 3.0f;
}

// Where the new form appears: ground forms a little above the old one so they settle onto the
// street, the jet high enough to clear the traffic as it takes off.
Vec3 OffsetInto(PlayerType to) { return to == PlayerType::Flying ? Vec3(0.0f, 4.0f, 0.0f) : Vec3(0.0f, 0.4f, 0.0f); }

// The pairs a robot does NOT offer. The second robot (index 1) is built without a link between
// its car and its bull: neither turns straight into the other, so it goes through the robot or
// the jet. Every robot keeps the way back into the robot from every form, which the level-won
// sequence needs.
struct MissingChange {
  int playerIndex;
  PlayerType from, to;
};
constexpr MissingChange kMissing[] = {
    {1, PlayerType::Car, PlayerType::Animal},
    {1, PlayerType::Animal, PlayerType::Car},
};

bool Offered(int playerIndex, PlayerType from, PlayerType to) {
  if (from == to) return false;
  return std::none_of(std::begin(kMissing), std::end(kMissing), [&](const MissingChange& m) {
    return m.playerIndex == playerIndex && m.from == from && m.to == to;
  });
}

void BuildFormModel(GameObject& root, PlayerType type, int playerIndex) {
  const models::Skin skin = models::FormSkins(static_cast<int>(type)).at(static_cast<size_t>(playerIndex % 7));
  switch (type) {
    case PlayerType::Robot:
      models::BuildRobotModel(root, skin);
      break;
    case PlayerType::Car:
      models::BuildCarModel(root, skin);
      break;
    case PlayerType::Flying:
      models::BuildJetModel(root, skin);
      break;
    case PlayerType::Animal:
      models::BuildAnimalModel(root, skin);
      break;
  }
}

// How far the change's camera stands off: the jet is eight metres long, the car two wide.
float Reach(PlayerType t) { return t == PlayerType::Flying ? 4.5f : t == PlayerType::Car ? 2.4f : 1.8f; }

GameObject& BuildTransformationObject(Engine& engine, int playerIndex, const FormChange& change, Transform* parent) {
  GameObject& root = engine.CreateObject(std::string("Transformation_") + EnumName(change.from) + "To" +
                                             EnumName(change.to) + "_" + std::to_string(playerIndex),
                                         parent);
  root.SetActive(false);
  root.SetLayer(layers::kPlayer);
  GameObject& from = engine.CreateObject("From", &root.transform());
  GameObject& to = engine.CreateObject("To", &root.transform());
  from.SetLayer(layers::kPlayer);
  to.SetLayer(layers::kPlayer);
  BuildFormModel(from, change.from, playerIndex);
  BuildFormModel(to, change.to, playerIndex);
  // The new form takes shape where it will stand (the object turns with the player's yaw; the
  // offsets are upwards, which the yaw leaves alone).
  to.transform().SetLocalPosition(change.offset);
  // The chosen skin shows on the change too.
  for (auto [model, type] : {std::pair{&from, change.from}, std::pair{&to, change.to}}) {
    auto& paint = model->AddComponent<PlayerMaterialChange>();
    paint.Meshes = {Ref<GameObject>(model)};
    paint.Material_ = models::SkinChoices(static_cast<int>(type), playerIndex);
  }

  auto& morph = root.AddComponent<models::FormMorph>();
  morph.duration = change.duration;
  morph.Setup(from, to);

  float reach = std::max(Reach(change.from), Reach(change.to));
  GameObject& sparksObject = engine.CreateObject("Sparks", &root.transform());
  sparksObject.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
  auto& sparks = sparksObject.AddComponent<ParticleSystem>();
  sparks.shape = ParticleShape::Sphere;
  sparks.shapeRadius = reach * 0.6f;
  sparks.startSpeed = 3.0f;
  sparks.startSpeedRandom = 2.0f;
  sparks.startLifetime = 0.6f;
  sparks.startLifetimeRandom = 0.3f;
  sparks.startSize = 0.12f;
  sparks.endSizeScale = 0.2f;
  sparks.gravityModifier = 0.6f;
  sparks.startColor = {1.0f, 0.85f, 0.4f, 1.0f};
  sparks.endColor = {1.0f, 0.35f, 0.1f, 0.0f};
  sparks.additive = true;
  sparks.rateOverTime = 0.0f;
  sparks.bursts.push_back({change.duration * 0.5f, 40});
  sparks.duration = change.duration + 1.0f;
  sparks.looping = false;
  morph.sparks = Ref<ParticleSystem>(&sparks);
  auto& sound = root.AddComponent<AudioSource>(ClipLibrary::Get("transform"));
  sound.playOnAwake = false;
  sound.spatialBlend = 0.0f;
  morph.sound = Ref<AudioSource>(&sound);

  // The change's own camera: ahead of the form and to its right, a little above, looking at its
  // middle, so the flight from the form's chase camera sweeps round to the front.
  GameObject& camObject = engine.CreateObject("TransformationCamera", &root.transform());
  float distance = 2.6f * reach + 2.5f;
  Vec3 at(0.0f, 1.0f + change.offset.y * 0.5f, 0.0f);
  Vec3 eye(distance * 0.55f, at.y + 0.6f + reach * 0.45f, distance * 0.85f);
  camObject.transform().SetLocalPosition(eye);
  camObject.transform().SetLocalRotation(LookRotation(at - eye, kUp));
  auto& cam = camObject.AddComponent<Camera>();
  cam.fieldOfView = 55.0f;
  cam.farClipPlane = 400.0f;
  cam.SetEnabled(false);
  return root;
}

}  // namespace

std::vector<FormChange> FormChangesOf(int playerIndex) {
  std::vector<FormChange> out;
  for (PlayerType from : kForms)
    for (PlayerType to : kForms)
      if (Offered(playerIndex, from, to)) out.push_back({from, to, DurationInto(to), OffsetInto(to)});
  return out;
}

void BuildTransformations(Engine& engine, int playerIndex, const std::vector<PlayerController*>& forms) {
  GameObject* rootObject = engine.Find("Transformations");
  if (!rootObject) rootObject = &engine.CreateObject("Transformations");
  for (const FormChange& change : FormChangesOf(playerIndex)) {
    auto owner = std::find_if(forms.begin(), forms.end(),
                              [&](PlayerController* pc) { return pc && pc->playerType == change.from; });
    bool targetExists = std::any_of(forms.begin(), forms.end(),
                                    [&](PlayerController* pc) { return pc && pc->playerType == change.to; });
    if (owner == forms.end() || !targetExists) continue;
    GameObject& object = BuildTransformationObject(engine, playerIndex, change, &rootObject->transform());
    (*owner)->transformationGroups.push_back(
        PlayerGroup{change.duration, change.to, Ref<GameObject>(&object), change.offset});
  }
}

}  // namespace mech::content
