// The transformation objects: what each robot offers, and that a change rebuilds the machine part
// by part on real time rather than dissolving one picture into the next.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/models/form_morph.h"
#include "content/models/models.h"
#include "content/scene/transformations.h"
#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "player/player_controller.h"

namespace mech::content {
namespace {

constexpr PlayerType kForms[] = {PlayerType::Robot, PlayerType::Car, PlayerType::Flying, PlayerType::Animal};

class TransformationTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override {
    Log::SetEcho(true);
    Time::SetTimeScale(1.0f);
  }
  // The four forms of robot `index`, bare: only what the transformation objects hang on.
  std::vector<PlayerController*> Robot(int index) {
    std::vector<PlayerController*> forms;
    for (PlayerType t : kForms) {
      auto& pc = engine.CreateObject(std::string(EnumName(t)) + std::to_string(index)).AddComponent<PlayerController>();
      pc.playerType = t;
      forms.push_back(&pc);
    }
    BuildTransformations(engine, index, forms);
    return forms;
  }
  Engine engine;
};

bool Offers(const PlayerController& pc, PlayerType to) {
  return std::any_of(pc.transformationGroups.begin(), pc.transformationGroups.end(),
                     [&](const PlayerGroup& g) { return g.playerType == to; });
}

TEST_F(TransformationTest, EachRobotOffersWhatItsTableSays) {
  auto first = Robot(0);
  auto second = Robot(1);
  for (size_t f = 0; f < 4; f++)
    for (PlayerType to : kForms) {
      SCOPED_TRACE(std::string(EnumName(kForms[f])) + " to " + EnumName(to));
      bool self = to == kForms[f];
      EXPECT_EQ(Offers(*first[f], to), !self);
      bool carAndBull = (kForms[f] == PlayerType::Car && to == PlayerType::Animal) ||
                        (kForms[f] == PlayerType::Animal && to == PlayerType::Car);
      EXPECT_EQ(Offers(*second[f], to), !self && !carAndBull);
    }
  // Every form of every robot can go back to the robot (the level-won sequence needs it), and each
  // group's object carries the camera that films it, disabled until the flight uses it.
  for (auto* pc : {first[1], first[2], first[3], second[1], second[2], second[3]}) {
    EXPECT_GT(pc->GetTransformationDuration(PlayerType::Robot), 0.0f);
    for (const PlayerGroup& g : pc->transformationGroups) {
      ASSERT_TRUE(g.playerObject);
      EXPECT_FALSE(g.playerObject->activeSelf());
      Camera* cam = g.playerObject->GetComponentInChildren<Camera>(true);
      ASSERT_NE(cam, nullptr) << g.playerObject->name();
      EXPECT_FALSE(cam->enabled());
      EXPECT_NE(g.playerObject->GetComponent<AudioSource>(), nullptr);
      EXPECT_NE(g.playerObject->GetComponentInChildren<ParticleSystem>(true), nullptr);
    }
  }
}

struct Shown {
  int from = 0, to = 0;
  std::vector<std::pair<Transform*, Vec3>> parts;
};

Shown Visible(GameObject& root) {
  Shown s;
  for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) {
    if (!r->gameObject().activeSelf() || dynamic_cast<SkinnedMeshRenderer*>(r)) continue;
    bool from = r->transform().parent() == root.transform().Find("From");
    (from ? s.from : s.to)++;
    s.parts.push_back({&r->transform(), r->transform().localPosition()});
  }
  return s;
}

// Halfway through every change of a robot, parts of both forms are out, and most of what shows
// is on its way somewhere: neither form stands whole in its own place, as it would in a fade.
TEST_F(TransformationTest, HalfwayThePartsAreInFlightNotFading) {
  for (PlayerController* pc : Robot(0)) {
    for (const PlayerGroup& g : pc->transformationGroups) {
      SCOPED_TRACE(g.playerObject->name());
      auto* morph = g.playerObject->GetComponent<models::FormMorph>();
      ASSERT_NE(morph, nullptr);
      morph->Pose(0.0f);
      Shown start = Visible(*g.playerObject);
      EXPECT_GT(start.from, 5);
      EXPECT_EQ(start.to, 0);
      morph->Pose(1.0f);
      Shown end = Visible(*g.playerObject);
      EXPECT_EQ(end.from, 0);
      EXPECT_GT(end.to, 5);
      std::vector<std::pair<Transform*, Vec3>> rest = start.parts;
      rest.insert(rest.end(), end.parts.begin(), end.parts.end());
      morph->Pose(0.5f);
      Shown mid = Visible(*g.playerObject);
      EXPECT_GT(mid.from, 0);
      EXPECT_GT(mid.to, 0);
      int moved = 0;
      for (auto& [t, p] : mid.parts) {
        auto at = std::find_if(rest.begin(), rest.end(), [&](auto& r) { return r.first == t; });
        ASSERT_NE(at, rest.end());
        if (glm::length(at->second - p) > 0.1f) moved++;
      }
      EXPECT_GT(moved * 10, static_cast<int>(mid.parts.size()) * 6) << moved << " of " << mid.parts.size();
      morph->Pose(0.0f);
    }
  }
}

// The change keeps its length in real seconds while the world runs slowly around it (the
// level-won turn plays at a third of the speed).
TEST_F(TransformationTest, ChangePlaysOnRealTimeFromItsFirstForm) {
  auto forms = Robot(0);
  const PlayerGroup& g = forms[1]->transformationGroups.front();
  auto* morph = g.playerObject->GetComponent<models::FormMorph>();
  Time::SetTimeScale(0.3f);
  g.playerObject->SetActive(true);
  EXPECT_FLOAT_EQ(morph->progress(), 0.0f);
  int frames = static_cast<int>(g.duration * 60.0f * 0.5f);
  for (int i = 0; i < frames; i++) engine.Frame(1.0 / 60.0);
  EXPECT_NEAR(morph->progress(), 0.5f, 0.02f);
  for (int i = 0; i < frames + 2; i++) engine.Frame(1.0 / 60.0);
  EXPECT_FLOAT_EQ(morph->progress(), 1.0f);
  EXPECT_EQ(Visible(*g.playerObject).from, 0);
  // Shown again, it starts over from the first form.
  g.playerObject->SetActive(false);
  g.playerObject->SetActive(true);
  EXPECT_EQ(Visible(*g.playerObject).to, 0);
}

// A chosen skin paints the model's four slots with that skin; skin 0 is each robot's own look.
TEST_F(TransformationTest, SkinChoicePaintsTheModelsSlots) {
  GameObject& model = engine.CreateObject("Model");
  models::BuildCarModel(model, models::FormSkins(1).at(1));
  auto& paint = model.AddComponent<PlayerMaterialChange>();
  paint.Meshes = {Ref<GameObject>(&model)};
  paint.Material_ = models::SkinChoices(1, 1);
  auto* skin = model.GetComponent<SkinnedMeshRenderer>();
  struct Case {
    int choice;
    Vec4 primary;
  } cases[] = {{0, models::FormSkins(1)[1].primary},
               {3, models::FormSkins(1)[4].primary},
               {6, models::FormSkins(1)[0].primary},
               {40, models::FormSkins(1)[0].primary}};
  for (const Case& c : cases) {
    PlayerMaterialChange::currentTextureIndex = c.choice;
    paint.Apply();
    ASSERT_EQ(skin->sharedMaterials().size(), 4u);
    EXPECT_EQ(skin->sharedMaterials()[0]->color, c.primary) << "choice " << c.choice;
  }
  // A one-material skin paints every slot with it.
  auto plain = Material::Make("Plain", Vec4(0.1f, 0.2f, 0.3f, 1.0f));
  paint.Material_ = {{plain}};
  PlayerMaterialChange::currentTextureIndex = 0;
  paint.Apply();
  for (auto& m : skin->sharedMaterials()) EXPECT_EQ(m, plain);
}

}  // namespace
}  // namespace mech::content
