// The models: the part names clips and controllers look up are there, the figures have the
// heights the colliders are sized for, skins recolour through the root, and the clip library
// actually moves the humanoids.
#include "content/models/models.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "platform/anim/clip_library.h"
#include "platform/anim/legacy_animation.h"
#include "platform/core/runtime.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"

namespace mech::content::models {
namespace {

// One model to check. The builder fills whatever root it is given, the part names may sit at any
// depth below that root, and both height limits are inclusive, in world units.
struct ModelCase {
  const char* name;
  std::function<void(GameObject&)> build;
  std::vector<const char*> parts;
  float minHeight, maxHeight;
};

std::vector<ModelCase> Cases() {
  const std::vector<const char*> humanoid = {"Hips",    "Spine",    "Torso",   "Head",
                                             "LeftArm", "RightArm", "LeftLeg", "RightLeg"};
  const std::vector<const char*> wheels = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  // Takes its first list by value, so the shared humanoid list stays as it is for the other rows:
  // the robot gets 8 + 2 names while the civilian still gets 8.
  auto with = [](std::vector<const char*> a, std::initializer_list<const char*> more) {
    a.insert(a.end(), more);
    return a;
  };
  // An empty part list leaves only the height to be checked, as for the coin, the health pickup
  // and the checkpoint.
  return {
      {"robot", [](GameObject& g) { BuildRobotModel(g, FormSkins(0)[0]); },
       with(humanoid, {"LeftCannon", "RightMuzzle"}), 2.3f, 2.7f},
      {"soldier", [](GameObject& g) { BuildSoldierModel(g, true); }, with(humanoid, {"Rifle", "Muzzle"}), 1.7f, 1.95f},
      {"melee soldier", [](GameObject& g) { BuildSoldierModel(g, false); }, humanoid, 1.7f, 1.95f},
      {"civilian", [](GameObject& g) { BuildCivilianModel(g, 3); }, humanoid, 1.7f, 1.95f},
      {"car", [](GameObject& g) { BuildCarModel(g, FormSkins(1)[2]); }, wheels, 1.0f, 1.5f},
      {"traffic car", [](GameObject& g) { BuildTrafficCarModel(g, Vec4(1, 0, 0, 1)); }, wheels, 1.3f, 1.8f},
      {"jet", [](GameObject& g) { BuildJetModel(g, FormSkins(2)[0]); }, {"EngineGlow", "Muzzle"}, 1.5f, 3.0f},
      {"animal",
       [](GameObject& g) { BuildAnimalModel(g, FormSkins(3)[0]); },
       {"Body", "Head", "LegFL", "LegFR", "LegRL", "LegRR", "Tail"},
       1.9f,
       2.6f},
      {"tank", [](GameObject& g) { BuildTankModel(g); }, {"Turret", "Barrel", "Muzzle"}, 2.2f, 4.2f},
      {"helicopter", [](GameObject& g) { BuildHelicopterModel(g); }, {"Rotor", "TailRotor", "Muzzle"}, 2.8f, 3.6f},
      {"coin", [](GameObject& g) { BuildCoinModel(g); }, {}, 0.8f, 1.1f},
      {"health", [](GameObject& g) { BuildHealthPickupModel(g); }, {}, 0.7f, 1.0f},
      {"checkpoint", [](GameObject& g) { BuildCheckpointModel(g); }, {}, 6.0f, 9.0f},
  };
}

// Height of everything drawn below the root, in world units.
float DrawnHeight(GameObject& root) {
  // The extremes start reversed so that the first bounds replace both. If nothing is drawn the
  // result is about -2e9, which fails every minimum height instead of passing as a flat model.
  float lo = 1e9f, hi = -1e9f;
  // A std::function because the lambda has to call itself by name, which a plain auto lambda
  // cannot do.
  std::function<void(Transform&)> walk = [&](Transform& t) {
    if (auto* r = t.gameObject().GetComponent<MeshRenderer>()) {
      // A renderer with no mesh adds nothing to the height, but its children are still walked
      // below.
      if (r->mesh) {
        Bounds b = r->worldBounds();
        lo = std::min(lo, b.min().y);
        hi = std::max(hi, b.max().y);
      }
    }
    for (Transform* c : t.children()) walk(*c);
  };
  walk(root.transform());
  return hi - lo;
}

TEST(Models, HaveTheirNamedPartsAndSizes) {
  for (const ModelCase& c : Cases()) {
    // A new engine for each model keeps the objects of one case out of the next.
    Engine engine;
    GameObject& root = engine.CreateObject(c.name);
    c.build(root);
    for (const char* part : c.parts) EXPECT_NE(root.transform().FindDeep(part), nullptr) << c.name << " lacks " << part;
    float h = DrawnHeight(root);
    EXPECT_GE(h, c.minHeight) << c.name;
    EXPECT_LE(h, c.maxHeight) << c.name;
  }
}

// A coin far off is drawn as one cheap disc of the same outline, and it is drawn at any distance.
TEST(Models, AFarCoinIsOneDiscOfTheSameOutlineAndNeverGoes) {
  Screen::Set(1280, 720, 96.0f);
  Engine engine;
  GameObject& coin = engine.CreateObject("Coin");
  BuildCoinModel(coin);
  GameObject& camGo = engine.CreateObject("Cam");
  auto& cam = camGo.AddComponent<Camera>();
  // Beyond the farthest case of 900 units, so the far plane cannot be what removes the coin.
  cam.farClipPlane = 2000.0f;
  struct Case {
    float distance;
    std::set<std::string> drawn;
  };
  // The order matters: the near cases run first and leave behind the parts that the far disc is
  // measured against. The 60 unit case therefore compares with what was drawn at 20.
  const Case cases[] = {
      {3.0f, {"Coin", "CoinRim", "Emblem"}},
      {20.0f, {"Coin", "CoinRim", "Emblem"}},
      {60.0f, {"FarCoin"}},
      {900.0f, {"FarCoin"}},
  };
  // Merges the world boxes of a set of renderers. The boxes are aligned to the axes, so adding the
  // two opposite corners of each is enough to cover it.
  auto outline = [](const std::vector<MeshRenderer*>& drawn) {
    Bounds all;
    for (MeshRenderer* r : drawn) {
      all.Encapsulate(r->worldBounds().min());
      all.Encapsulate(r->worldBounds().max());
    }
    return all;
  };
  std::vector<MeshRenderer*> nearParts;
  for (const Case& c : cases) {
    // The camera backs away along z and looks at the origin, which puts the coin's face across x
    // and y and its thickness along z.
    camGo.transform().SetPosition(Vec3(0, 0, -c.distance));
    camGo.transform().LookAt(Vec3(0));
    std::vector<MeshRenderer*> drawn = engine.System<RenderWorld>().VisibleRenderers(cam);
    std::set<std::string> names;
    size_t triangles = 0;
    // The set folds renderers of the same name into one entry, while the triangle sum still counts
    // each of them.
    for (MeshRenderer* r : drawn) {
      names.insert(r->name());
      triangles += r->mesh->triangleCount();
    }
    EXPECT_EQ(names, c.drawn) << "at " << c.distance;
    if (names.count("FarCoin")) {
      EXPECT_LE(triangles, 64u) << "at " << c.distance;
      // Stops here if no near case has run, since an outline made from no parts would be
      // meaningless to compare with.
      ASSERT_FALSE(nearParts.empty());
      const Bounds near = outline(nearParts), far = outline(drawn);
      for (int axis : {0, 1})  // across the face; the disc is no thicker than the coin
        EXPECT_NEAR(far.extents[axis], near.extents[axis], 0.02f) << "at " << c.distance;
      // Depth is checked one way only: the disc may be thinner than the full coin but not thicker.
      EXPECT_LE(far.extents.z, near.extents.z + 1e-4f);
    } else {
      nearParts = drawn;
    }
  }
}

TEST(Models, SkinsAreSevenDistinctLooksPerFormAndRecolourThroughTheRoot) {
  for (int form = 0; form < 4; form++) {
    const auto& skins = FormSkins(form);
    ASSERT_EQ(skins.size(), static_cast<size_t>(kSkinsPerForm));
    // Equal colours collapse in the set, so its size matches the skin count only when all
    // primaries differ. Alpha is left out of the comparison.
    std::set<std::tuple<float, float, float>> primaries;
    for (const Skin& s : skins) primaries.insert({s.primary.r, s.primary.g, s.primary.b});
    EXPECT_EQ(primaries.size(), skins.size()) << "form " << form;
  }
  Engine engine;
  GameObject& robot = engine.CreateObject("Robot");
  BuildRobotModel(robot, FormSkins(0)[0]);
  MeshRenderer* chest = robot.transform().FindDeep("Chest")->gameObject().GetComponent<MeshRenderer>();
  ASSERT_NE(chest, nullptr);
  ASSERT_NE(chest->MaterialFor(0), nullptr);
  EXPECT_EQ(chest->MaterialFor(0)->color, FormSkins(0)[0].primary);
  // The chest renderer was fetched before this call and is read again after it, which shows that
  // recolouring the root reaches the parts already built. The material is asked for afresh, so the
  // check holds whether its colour is edited or the material is replaced.
  ApplySkin(robot, FormSkins(0)[3]);
  EXPECT_EQ(chest->MaterialFor(0)->color, FormSkins(0)[3].primary);
  // Read after the new skin is applied, so the glow has to be there on the recoloured robot. The
  // three channels are summed, which lets any hue pass: 0.2 in each gives 0.6.
  Material* visor = robot.transform().FindDeep("Visor")->gameObject().GetComponent<MeshRenderer>()->MaterialFor(0);
  ASSERT_NE(visor, nullptr);
  EXPECT_GT(visor->emission.r + visor->emission.g + visor->emission.b, 0.5f);
}

TEST(Models, TheClipLibraryWalkMovesTheHumanoidsLegs) {
  // The same clip is played on two different builders, so both must name their left leg the way
  // the clip expects.
  for (int which = 0; which < 2; which++) {
    Engine engine;
    GameObject& root = engine.CreateObject("Walker");
    if (which == 0)
      BuildRobotModel(root, FormSkins(0)[0]);
    else
      BuildSoldierModel(root, true);
    auto& anim = root.AddComponent<Animation>();
    anim.AddClip(clip_library::Walk());
    ASSERT_TRUE(anim.Play("Walk"));
    Transform* leg = root.transform().FindDeep("LeftLeg");
    // Copied by value before any frame runs; a reference could follow the leg as it moves and
    // leave nothing to compare.
    Quat rest = leg->localRotation();
    // A tenth of a second in: near the stride's extreme (the middle of the swing passes the rest pose).
    for (int i = 0; i < 6; i++) engine.Frame(1.0 / 60.0);
    // For unit quaternions the dot product is the cosine of half the angle between them, so 0.9999
    // asks for a turn of more than about 1.6 degrees. The absolute value is needed because q and
    // -q are the same rotation.
    EXPECT_LT(std::abs(glm::dot(rest, leg->localRotation())), 0.9999f) << (which ? "soldier" : "robot");
  }
}

}  // namespace
}  // namespace mech::content::models
