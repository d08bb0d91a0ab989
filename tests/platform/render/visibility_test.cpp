// Which renderers a camera draws, and which material a part is drawn with.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>

#include "platform/core/runtime.h"
#include "platform/render/render_world.h"

namespace mech {
namespace {

MeshPtr UnitQuad() {
  auto m = std::make_shared<Mesh>("Quad");
  m->AddVertex({-0.5f, -0.5f, 0}, -kForward);
  m->AddVertex({-0.5f, 0.5f, 0}, -kForward);
  m->AddVertex({0.5f, 0.5f, 0}, -kForward);
  m->AddVertex({0.5f, -0.5f, 0}, -kForward);
  m->AddTriangle(0, 1, 2);
  m->AddTriangle(0, 2, 3);
  m->RecalculateBounds();
  return m;
}

class VisibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Set(800, 600, 96.0f);
    GameObject& go = engine.CreateObject("Cam");
    camera = &go.AddComponent<Camera>();
  }
  MeshRenderer& Put(const std::string& name, int layer, const Vec3& at) {
    GameObject& go = engine.CreateObject(name);
    go.SetLayer(layer);
    go.transform().SetPosition(at);
    return go.AddComponent<MeshRenderer>(UnitQuad(), Material::Make("M", Vec4(1)));
  }
  // By name: the render world's list keeps no order (a leaver's place goes to the last one).
  std::vector<std::string> Visible() {
    std::vector<std::string> names;
    for (MeshRenderer* r : engine.System<RenderWorld>().VisibleRenderers(*camera)) names.push_back(r->name());
    std::sort(names.begin(), names.end());
    return names;
  }
  Engine engine;
  Camera* camera = nullptr;
};

TEST_F(VisibilityTest, CullingMaskTakesOnlyItsLayers) {
  Put("Default", 0, {0, 0, 10});
  Put("Ui", 5, {0, 0, 10});
  Put("Minimap", 31, {1, 0, 10});
  struct Case {
    int mask;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {-1, {"Default", "Minimap", "Ui"}},
      {1 << 0, {"Default"}},
      {(1 << 5) | (1 << 31), {"Minimap", "Ui"}},
      {~(1 << 5), {"Default", "Minimap"}},
      {0, {}},
  };
  for (const Case& c : cases) {
    camera->cullingMask = c.mask;
    EXPECT_EQ(Visible(), c.expected) << "mask " << c.mask;
  }
}

TEST_F(VisibilityTest, OnlyWhatTheViewVolumeTouches) {
  Put("Ahead", 0, {0, 0, 10});
  Put("Behind", 0, {0, 0, -10});
  Put("FarLeft", 0, {-200, 0, 10});
  Put("BeyondFarPlane", 0, {0, 0, 60});
  Put("EdgeOfView", 0, {0, 5.9f, 10});  // tan(30°) * 10 = 5.77: its box pokes in
  camera->farClipPlane = 50;
  EXPECT_EQ(Visible(), (std::vector<std::string>{"Ahead", "EdgeOfView"}));
}

// The world keeps each renderer's box between passes; whatever moves a box between two passes must
// reach the next one, and taking a renderer out of the middle of the list must leave every other
// renderer with its own box.
TEST_F(VisibilityTest, EachPassSeesWhatMovedSinceTheLast) {
  MeshRenderer& a = Put("A", 0, {0, 0, 10});
  MeshRenderer& gone = Put("Gone", 0, {0, 0, 11});
  MeshRenderer& b = Put("B", 0, {-200, 0, 10});
  GameObject& holder = engine.CreateObject("Holder");
  GameObject& part = engine.CreateObject("Part", &holder.transform());
  part.transform().SetLocalPosition({0, 0, -10});
  part.AddComponent<MeshRenderer>(UnitQuad(), Material::Make("M", Vec4(1)));
  MeshRenderer& c = Put("C", 0, {200, 0, 10});
  auto wide = std::make_shared<Mesh>("Wide");
  for (float x : {-500.0f, 500.0f}) wide->AddVertex({x, 0, 0}, -kForward);
  wide->AddVertex({0, 1, 0}, -kForward);
  wide->AddTriangle(0, 1, 2);
  wide->RecalculateBounds();
  struct Case {
    const char* change;
    std::function<void()> apply;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"nothing yet", [] {}, {"A", "Gone"}},
      {"a renderer leaves the middle of the list", [&] { engine.DestroyImmediate(&gone.gameObject()); }, {"A"}},
      {"its own transform moves",
       [&] {
         b.transform().SetPosition({0, 0, 20});
       },
       {"A", "B"}},
      {"a parent turns it into view",
       [&] {
         holder.transform().SetRotation(FromEuler({0, 180, 0}));
       },
       {"A", "B", "Part"}},
      {"another mesh, wider than the view", [&] { c.mesh = wide; }, {"A", "B", "C", "Part"}},
      {"its own mesh edited in place",
       [&] {
         for (Vec3& p : wide->positions) p.x += 1000.0f;
         wide->RecalculateBounds();
         wide->MarkChanged();
       },
       {"A", "B", "Part"}},
      {"its own mesh moved back, only its bounds recalculated",
       [&] {
         for (Vec3& p : wide->positions) p.x -= 1000.0f;
         wide->RecalculateBounds();
       },
       {"A", "B", "C", "Part"}},
      {"and out again the same way",
       [&] {
         for (Vec3& p : wide->positions) p.x += 1000.0f;
         wide->RecalculateBounds();
       },
       {"A", "B", "Part"}},
      {"no mesh at all", [&] { a.mesh = nullptr; }, {"B", "Part"}},
      {"a layer the camera leaves out",
       [&] {
         b.gameObject().SetLayer(5);
         camera->cullingMask = ~(1 << 5);
       },
       {"Part"}},
  };
  for (const Case& k : cases) {
    k.apply();
    EXPECT_EQ(Visible(), k.expected) << k.change;
  }
}

TEST_F(VisibilityTest, DisabledOrInactiveRenderersLeaveTheWorld) {
  MeshRenderer& a = Put("A", 0, {0, 0, 10});
  MeshRenderer& b = Put("B", 0, {0, 0, 12});
  a.SetEnabled(false);
  EXPECT_EQ(Visible(), std::vector<std::string>{"B"});
  b.gameObject().SetActive(false);
  a.SetEnabled(true);
  EXPECT_EQ(Visible(), std::vector<std::string>{"A"});
  engine.DestroyImmediate(&a.gameObject());
  EXPECT_TRUE(engine.System<RenderWorld>().renderers().empty());
}

// A renderer switched off by what a pass calls back is not visited later in that pass, and the
// list closes up before the next one.
TEST_F(VisibilityTest, ARendererThatLeavesDuringAPassIsNotVisited) {
  MeshRenderer& a = Put("A", 0, {0, 0, 10});
  MeshRenderer& b = Put("B", 0, {0, 0, 11});
  Put("C", 0, {0, 0, 12});
  std::vector<std::string> visited;
  engine.System<RenderWorld>().ForEachVisible(*camera, [&](MeshRenderer& r) {
    visited.push_back(r.name());
    if (&r == &a) b.SetEnabled(false);
  });
  EXPECT_EQ(visited, (std::vector<std::string>{"A", "C"}));
  b.SetEnabled(true);
  EXPECT_EQ(Visible(), (std::vector<std::string>{"A", "B", "C"}));
  engine.DestroyImmediate(&b.gameObject());
  EXPECT_EQ(Visible(), (std::vector<std::string>{"A", "C"}));
}

// Renderers leaving from anywhere (also in the middle of a pass) and joining, in bursts between
// reads: the list holds each listed renderer exactly once, and a pass visits exactly those.
TEST_F(VisibilityTest, TheListHoldsExactlyTheEnabledRenderersThroughChurn) {
  std::vector<MeshRenderer*> all;
  for (int i = 0; i < 40; i++) all.push_back(&Put("R" + std::to_string(100 + i), 0, {0.1f * i, 0, 10}));
  std::mt19937 rng(5);
  std::vector<bool> on(all.size(), true);
  auto expected = [&] {
    std::vector<std::string> names;
    for (size_t i = 0; i < all.size(); i++)
      if (on[i]) names.push_back(all[i]->name());
    return names;
  };
  for (int round = 0; round < 30; round++) {
    for (int k = 0; k < 12; k++) {
      const size_t i = rng() % all.size();
      on[i] = !on[i];
      all[i]->SetEnabled(on[i]);
    }
    if (round % 3 == 0) {  // some leave while a pass walks the list; the pass skips them
      std::set<MeshRenderer*> left, visited;
      engine.System<RenderWorld>().ForEachVisible(*camera, [&](MeshRenderer& r) {
        EXPECT_FALSE(left.count(&r)) << r.name() << " was visited after it left";
        EXPECT_TRUE(visited.insert(&r).second) << r.name() << " was visited twice";
        const size_t i = rng() % all.size();
        if (on[i]) {
          on[i] = false;
          all[i]->SetEnabled(false);
          left.insert(all[i]);
        }
      });
      EXPECT_FALSE(left.empty());
    }
    EXPECT_EQ(Visible(), expected()) << "round " << round;
    const std::vector<MeshRenderer*>& listed = engine.System<RenderWorld>().renderers();
    EXPECT_EQ(std::set<MeshRenderer*>(listed.begin(), listed.end()).size(), listed.size()) << "round " << round;
    EXPECT_EQ(std::count(listed.begin(), listed.end(), nullptr), 0) << "round " << round;
  }
}

TEST_F(VisibilityTest, PartsReadTheirSkinSlotAndOwnCopiesStayPrivate) {
  GameObject& root = engine.CreateObject("Robot");
  auto& skin = root.AddComponent<SkinnedMeshRenderer>();
  auto red = Material::Make("Red", Vec4(1, 0, 0, 1)), grey = Material::Make("Grey", Vec4(0.5f));
  skin.SetSharedMaterials({red, grey});
  GameObject& arm = engine.CreateObject("Arm", &root.transform());
  GameObject& hand = engine.CreateObject("Hand", &arm.transform());
  auto& armR = arm.AddComponent<MeshRenderer>(UnitQuad(), Material::Make("Own", Vec4(0, 1, 0, 1)));
  armR.skinSlot = 1;
  auto& handR = hand.AddComponent<MeshRenderer>(UnitQuad(), Material::Make("Own", Vec4(0, 1, 0, 1)));
  handR.skinSlot = 7;  // past the end: the last slot
  EXPECT_EQ(armR.MaterialFor(0), grey.get());
  EXPECT_EQ(handR.MaterialFor(0), grey.get());
  // A new skin is one call on the root; the same Material objects are read, not copies.
  auto blue = Material::Make("Blue", Vec4(0, 0, 1, 1));
  skin.SetSharedMaterials({red, blue});
  EXPECT_EQ(armR.MaterialFor(0), blue.get());

  // materials() copies before the first change, so a hit flash on one renderer stays there.
  auto shared = Material::Make("Shared", Vec4(1));
  auto& one = Put("One", 0, {0, 0, 5});
  auto& two = Put("Two", 0, {0, 0, 6});
  one.SetSharedMaterial(shared);
  two.SetSharedMaterial(shared);
  one.material()->color = Vec4(1, 0, 0, 1);
  EXPECT_EQ(two.MaterialFor(0)->color, Vec4(1));
  EXPECT_EQ(shared->color, Vec4(1));
  EXPECT_EQ(one.MaterialFor(0)->color, Vec4(1, 0, 0, 1));
}

}  // namespace
}  // namespace mech
